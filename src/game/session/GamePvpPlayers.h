#pragma once

namespace game {

// Binds PvpManager's loading of other players to the game's Player and its
// raids to Game::startBattleWithPlayer.
void installPvpPlayerServices();

} // namespace game
