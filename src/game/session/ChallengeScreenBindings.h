#pragma once

namespace game {

// Binds the alliance challenge's screen (AllianceManager's challenge map and
// the road from a planet to a battle) to the game mode, the HUD curtain, the
// display's "challengeLayer" with the planet map and the dialog factory.
void installChallengeScreenBindings();

} // namespace game
