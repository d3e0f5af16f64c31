// Lunar jacking between two big players: getLunarJackAmount, run on an
// attacker with 500 pets against a defender with 500 pets, on the bundled
// definitions. Goal: under 200 us a call.

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/records/DDLRegistry.h"
#include "game/player/Player.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int kPlayerJackBenchPets = 500;

// The main player is installed through setPlayer before its pets are added; any other player is
// only returned, so making the defender leaves the current player as it was.
game::Player::PlayerPtr playerJackBenchPlayer(bool main, double id) {
    auto options = rt::Object::create();
    options->set("mainPlayer", main);
    options->set("playerID", id);
    options->set("loadBlobData", false);
    auto player = game::Player::create(rt::Value(options));
    if (main)
        game::Player::setPlayer(player);
    const int32_t monsters[] = {21, 484, 239, 534, 105, 66};
    // Ids cycle every 6 pets and levels run 1 to 20, so pet 25 gets id 484 at level 6, and the id
    // and level pairs repeat after 60 pets.
    for (int i = 0; i < kPlayerJackBenchPets; ++i)
        player->newPetById(monsters[i % 6], 1 + i % 20, rt::Value::null(), "", rt::Value::null());
    player->setLevel(30);
    player->m_PlayerSaveData->setCurrency(50000);
    return player;
}

struct PlayerJackBenchPlayers {
    game::Player::PlayerPtr attacker;
    game::Player::PlayerPtr defender;
};

// Made once: the benchmark library may call the benchmark more than once to
// settle its iteration count, and the players' records can be registered
// only once.
const PlayerJackBenchPlayers& playerJackBenchPlayers() {
    // The lambda runs on the first call only; later calls return the same two players.
    static const PlayerJackBenchPlayers players = [] {
        rt::Log::setConsoleOutput(false);
        rt::Log::setSink([](rt::LogLevel, std::string_view, std::string_view) {});
        managers::bindEngineServices();
        contentc::registerContentClasses();
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(std::filesystem::path(VEX_CONTENT_DIR))));
        // Writing leaves the position at the end of the bytes, so it goes back to 0 before the
        // table is read.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
        managers::TimeManager::setServerTime(1000000);
        // The same id as the attacker's below; the defender's 77 differs from it.
        game::Globals::playerID = 42;
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        // Braces evaluate left to right, so the main player is made and set before the defender.
        return PlayerJackBenchPlayers{playerJackBenchPlayer(true, 42), playerJackBenchPlayer(false, 77)};
    }();
    return players;
}

void BM_LunarJackAmount(benchmark::State& state) {
    // Fetched before the loop, so the set-up on the first call is not timed.
    const auto& [attacker, defender] = playerJackBenchPlayers();
    // A wrong pet count would time a smaller job. After SkipWithError the loop below runs no
    // iterations.
    if (attacker->m_Pets.size() != kPlayerJackBenchPets || defender->m_Pets.size() != kPlayerJackBenchPets)
        state.SkipWithError("not every pet was made");
    for (auto _ : state)
        benchmark::DoNotOptimize(attacker->getLunarJackAmount(*defender));
}
BENCHMARK(BM_LunarJackAmount)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
