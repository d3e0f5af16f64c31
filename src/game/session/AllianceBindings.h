#pragma once

namespace game {

// Binds AllianceManager to the main player (medals, the alliance last seen,
// the comm tower, its events), the dialog factory's alliance dialogs, the
// loading indicator and the alliance window (managers::AllianceServices).
void installAllianceBindings();

} // namespace game
