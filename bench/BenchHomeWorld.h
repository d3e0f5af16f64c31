#pragma once

// The start of the benchmarks over a home world of their own: a clean
// economy and a new main player.

#include "engine/app/Globals.h"
#include "engine/objects/GameObj.h"
#include "engine/records/DDLRegistry.h"
#include "game/player/Player.h"
#include "generated/io2/Io2Global.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

namespace vex::bench {

// Quiet logs, a fresh records registry, the engine's services and the game's
// aliases, the server time at `now`, no player and no buildings, player id 42.
inline void startBenchEconomy(double now) {
    rt::Log::setConsoleOutput(false);
    engine::DDLRegistry::reset();
    io2::Io2Global::init();
    managers::bindEngineServices();
    managers::RegisterClassAliases::registerClassAliases();
    managers::TimeManager::setServerTime(now);
    game::Player::reset();
    managers::BuildingManager::reset();
    engine::GameObj::initLevelUIDs();
    game::Globals::playerID = 42;
}

// A main player, its records not loaded, set as the session's player.
inline game::Player::PlayerPtr newBenchMainPlayer() {
    auto options = rt::Object::create();
    options->set("mainPlayer", true);
    options->set("loadBlobData", false);
    auto player = game::Player::create(rt::Value(options));
    game::Player::setPlayer(player);
    return player;
}

} // namespace vex::bench
