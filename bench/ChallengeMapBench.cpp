// The alliance-challenge map and the tournament records: generating a map of
// 100 planets over the alliance service's definitions, its checksum, and a
// tournament pool's refresh with its players. Goals: BM_Generate100Planets
// under 300 us, BM_MapChecksum under 5 us, BM_TournamentPoolUpdate (9
// players, 30 battles) under 50 us.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=ChallengeMapBench

#include "engine/app/Globals.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/GlobalData.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/util/Rand.h"
#include "game/tournament/TournamentPool.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Serves as the player count and the number of planet states, and is the size
// BM_Generate100Planets checks for. The planet-count row in challengeMapBenchLoad spells out its
// 100s, so a new size has to be changed there too.
constexpr int32_t kChallengeMapBenchPlanets = 100;

// Wraps the items as a typed vector under the class alias, the form in which each definition table
// below is handed to setData. The items are taken by value and moved in, so a caller with a long
// list passes it with std::move.
rt::Value challengeMapBenchVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

// 100 planets for 100 players, 60 planet tags over 20 pictures, one rarity.
void challengeMapBenchLoad() {
    // The initialiser of a function-local static runs once per process. Each benchmark can
    // therefore call this first, whichever of them a filter selects, and later calls cost next to
    // nothing and leave the definitions as they are.
    static const bool loaded = [] {
        rt::Log::setConsoleOutput(false);
        rt::Log::setLevel(rt::LogLevel::Warning);
        managers::bindEngineServices();
        engine::GlobalData::install(rt::Object::create());
        auto counts = std::make_shared<game::MacroValVO>();
        counts->id = 1;
        counts->name = std::string(game::Macro::kChallengeMapPlanetCounts);
        auto rows = rt::Array::create();
        // One row only, with the same 100 in each of its three columns.
        rows->push(rt::Value(rt::Vector<double>::create({100, 100, 100})));
        counts->valArr = rt::Value(rows);
        managers::GlobalDataManager::setData(game::Macro::kDataKey,
                                             challengeMapBenchVector(game::MacroValVO::kAlias, {rt::Value(counts)}));
        std::vector<rt::Value> planets;
        for (int32_t id = 1; id <= 60; ++id) {
            auto tag = std::make_shared<managers::ChallengePlanetTag>();
            tag->id = id;
            auto file = std::make_shared<engine::vo::FilenameTagVO>();
            // The remainder makes 60 tags share 20 file names: ids 1, 21 and 41 all get
            // planet_1.png, while 20, 40 and 60 get planet_0.png.
            file->_filename = "planet_" + std::to_string(id % 20) + ".png";
            tag->m_Filenames = challengeMapBenchVector(engine::vo::FilenameTagVO::kAlias, {rt::Value(file)});
            planets.push_back(rt::Value(tag));
        }
        managers::GlobalDataManager::setData(
            managers::AllianceManager::kDataKeyChallengePlanets,
            challengeMapBenchVector(managers::ChallengePlanetTag::kAlias, std::move(planets)));
        // The only rarity defined. The pool reply in BM_TournamentPoolUpdate refers to it by this
        // name, "rare", so the two strings have to stay equal.
        auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
        rarity->m_Id = 3;
        rarity->m_Name = "rare";
        managers::GlobalDataManager::setData(
            managers::MonsterRarityManager::kDataKey,
            challengeMapBenchVector(managers::vo::MonsterRarityTagVO::kAlias, {rt::Value(rarity)}));
        // The inits run last, once all three tables have been set.
        game::Macro::init();
        managers::MonsterRarityManager::init();
        managers::AllianceManager::init();
        return true;
    }();
    (void)loaded;
}

// Builds a new state on each call, so the benchmarks share no planet states. The states are
// numbered 0 to 99, unlike the planet tags, whose ids start at 1.
managers::vo::ChallengeStatePtr challengeMapBenchState() {
    auto state = std::make_shared<managers::vo::ChallengeStateVO>();
    state->m_ChallengeId = 424242;
    state->m_PlayerCount = kChallengeMapBenchPlanets;
    state->m_Tier = 3;
    state->m_RarityOrderDistribution = {4, 3, 2, 1, 1};
    state->m_SpaceshipDistribution = {1, 2, 5, 3};
    for (int32_t id = 0; id < kChallengeMapBenchPlanets; ++id) {
        auto planet = std::make_shared<managers::vo::ChallengePlanetStateVO>();
        planet->m_Id = id;
        state->m_ChallengePlanetStates.push_back(planet);
    }
    return state;
}

void BM_Generate100Planets(benchmark::State& state) {
    challengeMapBenchLoad();
    const auto challenge = challengeMapBenchState();
    // The map and the random generator are made anew inside the timed loop, so their construction
    // counts towards the result. Restarting from the same seed gives each pass the same random
    // sequence; the challenge state is built once, outside the timing.
    for (auto _ : state) {
        managers::ChallengeMap map(challenge);
        engine::Rand rand(static_cast<uint32_t>(challenge->m_ChallengeId), managers::ChallengeMapGenerator::kSpin);
        benchmark::DoNotOptimize(map.generateFromRandom(rand));
        if (map.getPlanetCount() != kChallengeMapBenchPlanets)
            state.SkipWithError("not 100 planets");
    }
}
BENCHMARK(BM_Generate100Planets)->Unit(benchmark::kMicrosecond);

void BM_MapChecksum(benchmark::State& state) {
    challengeMapBenchLoad();
    managers::ChallengeMap map(challengeMapBenchState());
    // The same seed as the m_ChallengeId of the state, written out here. The map is generated once
    // before the loop, so only the checksum is timed.
    engine::Rand rand(424242, managers::ChallengeMapGenerator::kSpin);
    map.generateFromRandom(rand);
    for (auto _ : state)
        benchmark::DoNotOptimize(map.getChecksum(managers::ChallengeMap::kLogChecksumOffset));
}
BENCHMARK(BM_MapChecksum)->Unit(benchmark::kMicrosecond);

rt::Value challengeMapBenchReply(std::initializer_list<std::pair<const char*, rt::Value>> entries) {
    auto reply = rt::Object::create();
    for (const auto& [key, value] : entries)
        reply->set(key, value);
    return rt::Value(reply);
}

void BM_TournamentPoolUpdate(benchmark::State& state) {
    challengeMapBenchLoad();
    // Player 1 is one of the nine built below. The id is set before the pool is created, and the
    // timed loop dereferences the pool's m_Player.
    game::Globals::playerID = 1;
    // Falls between the pool's started_at (50000) and finished_at (200000), and after the last
    // battle, which finished at 90029.
    managers::TimeManager::setServerTime(100000);
    auto battles = rt::Array::create();
    // Attacker and defender are neighbours in a ring of nine, so nobody meets themselves: battle 0
    // is player 1 against 2, battle 8 is 9 against 1. Victory alternates between 0 and 1, and
    // finished_at is sent as a string, unlike the pool's own times.
    for (int32_t battle = 0; battle < 30; ++battle)
        battles->push(challengeMapBenchReply({{"battle_id", rt::Value(battle)},
                                              {"pool_id", rt::Value(5)},
                                              {"attacker_id", rt::Value(1 + battle % 9)},
                                              {"defender_id", rt::Value(1 + (battle + 1) % 9)},
                                              {"victory", rt::Value(battle % 2)},
                                              {"record", rt::Value("record")},
                                              {"finished_at", rt::Value(std::to_string(90000 + battle))}}));
    // The tournamentPoolId of 5 matches the pool_id of each battle above.
    const rt::Value poolReply = challengeMapBenchReply({{"id", rt::Value(11)},
                                                        {"rarity", rt::Value("rare")},
                                                        {"status", rt::Value(4)},
                                                        {"finished_at", rt::Value(200000)},
                                                        {"started_at", rt::Value(50000)},
                                                        {"registration_started_at", rt::Value(10000)},
                                                        {"namespace", rt::Value("default")},
                                                        {"tournamentId", rt::Value(11)},
                                                        {"tournamentPoolId", rt::Value(5)},
                                                        {"cup", rt::Value(1)},
                                                        {"tier", rt::Value(2)},
                                                        {"battles", rt::Value(battles)}});
    std::vector<rt::Value> players;
    // The remainders vary the records but leave ties: wins take only the values 0, 1 and 2, each
    // held by three players. Player 4, for example, has token 0, 1 win, no losses, 4 attacks and
    // 12 medals.
    for (int32_t player = 1; player <= 9; ++player)
        players.push_back(challengeMapBenchReply({{"player_id", rt::Value(player)},
                                                  {"username", rt::Value("player")},
                                                  {"token", rt::Value(player % 4)},
                                                  {"wins", rt::Value(player % 3)},
                                                  {"losses", rt::Value(player % 2)},
                                                  {"attacks", rt::Value(player % 5)},
                                                  {"rareMedals", rt::Value(player * 3)}}));
    auto pool = std::make_shared<game::TournamentPool>(poolReply);
    // Each player is put in once before timing starts, so the loop measures a refresh with replies
    // the pool has already received, not the first arrival of its players.
    for (const rt::Value& player : players)
        pool->updatePlayer(player);
    for (auto _ : state) {
        bool changed = pool->update(poolReply);
        // The call stands to the left of the ||, so it runs for each player even when changed is
        // already true; the other way round, short-circuiting would skip the remaining updates.
        for (const rt::Value& player : players)
            changed = pool->updatePlayer(player) || changed;
        benchmark::DoNotOptimize(changed);
        // The place lookup is part of the timed work, once per refresh.
        benchmark::DoNotOptimize(pool->getPlace(*pool->m_Player));
    }
}
BENCHMARK(BM_TournamentPoolUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
