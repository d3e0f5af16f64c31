#pragma once

namespace game {

// Binds the game actions of data patches (managers::GameActionServices) to
// the signed-in player (game variables, home level, the patchable fields of
// PlayerPatchFields) and the session (the level loaded, level loads).
void installGameActionBindings();

} // namespace game
