#pragma once

namespace game {

// Binds PvpManager's loading of other players to the game's Player and its
// raids to Game::startBattleWithPlayer.
void installPvpPlayerServices();
// Binds the leaderboards' tournament leaders to the tournament manager.
void installLeaderboardServices();

} // namespace game
