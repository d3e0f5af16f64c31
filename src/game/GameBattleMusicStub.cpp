// Game: stand-ins for the level and battle music until the music operations
// arrive; they only log.

#include "game/Game.h"

#include "rt/app/Log.h"

namespace game {

void Game::startBattleMusic(bool bossBattle) {
    rt::Log::info("Game", bossBattle ? "battle music: boss_battle" : "battle music: battle");
}

void Game::stopLevelMusic() {
    rt::Log::info("Game", "level music stopped");
}

void Game::startLevelMusic(const rt::Value&) {
    rt::Log::info("Game", "level music started");
}

} // namespace game
