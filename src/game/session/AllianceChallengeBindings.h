#pragma once

namespace game {

// Binds the alliance challenge's mirror (AllianceManager) to the player
// model and the dialog factory.
void installAllianceChallengeBindings();

} // namespace game
