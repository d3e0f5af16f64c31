// The tournament manager over the bundled creatures. The goals: a pool reply
// of 6 pools of 9 players with 30 battles each handled under 1 ms, a pool of
// 2,000 players read and listed with their places under 50 ms, and the
// eligible pets of 500 counted under 100 us ("x_goal" = time / goal).
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=TournamentBench

#include "BenchContent.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// The goals are in seconds, like the sums of measured time they are compared with. A result below
// 1 meets its goal: 0.25 s over 1,000 iterations is a mean of 0.00025 s, which against 1e-3 gives
// 0.25.
constexpr double kTournamentBenchPoolGoalSeconds = 1e-3;
constexpr double kTournamentBenchPetsGoalSeconds = 100e-6;
// With these defaults one reply carries 54 members and 180 battles.
constexpr int32_t kTournamentBenchPools = 6;
constexpr int32_t kTournamentBenchPlayers = 9;
constexpr int32_t kTournamentBenchBattles = 30;
constexpr size_t kTournamentBenchPets = 500;
constexpr int32_t kTournamentBenchLargePool = 2000;
constexpr double kTournamentBenchLargePoolGoalSeconds = 50e-3;
// The times in the pool reply are offsets from this second, and it is also set as the server time.
// The two have to stay the same value, so that "now" lies between a pool's start and its end
// whatever the real date of the run.
constexpr double kTournamentBenchNow = 1700000000;

using game::MPTournamentManager;

// The benchmarks here call this first, so any of them can be run alone or in another order. The
// work sits in the initialiser of a function-local static: the first call runs it and later calls
// skip it.
void loadTournamentBenchContent() {
    static const bool s_IsLoaded = [] {
        vex::bench::loadBundledDefinitions(VEX_CONTENT_DIR);
        managers::TimeManager::setServerTime(kTournamentBenchNow);
        // Player 1 is a member of each pool built below and takes part in its battles, so the
        // replies concern the local player.
        game::Globals::playerID = 1;
        // Both callbacks get empty bodies, so a call from the manager opens no dialog and adds
        // next to nothing to the measured time.
        MPTournamentManager::Presenter presenter;
        presenter.tournamentRewardDialog = [](int32_t, const MPTournamentManager::PoolPtr&) {};
        presenter.updateArenaIcon = [] {};
        MPTournamentManager::setPresenter(presenter);
        // The reward and restriction definitions (nothing is sent: no transactions here).
        MPTournamentManager::init();
        return true;
    }();
    (void)s_IsLoaded;
}

rt::Value tournamentBenchObject() {
    return rt::Value(rt::Object::create());
}

// [service, pools, members]: pool p of event 100 + p, players 1 to `players` in each.
rt::ArrayPtr tournamentBenchPoolReply(int32_t poolCount = kTournamentBenchPools,
                                      int32_t players = kTournamentBenchPlayers) {
    // The members are not nested in their pools. They form one flat list, and the handler has to
    // match them to pools by tournamentPoolId.
    auto pools = rt::Array::create();
    auto members = rt::Array::create();
    for (int32_t p = 1; p <= poolCount; ++p) {
        const rt::Value pool = tournamentBenchObject();
        // The fields are set through this handle while `pool` is what gets pushed at the end, so
        // both must stand for the same object.
        const auto object = pool.asObject();
        object->set("tournamentPoolId", rt::Value(p));
        object->set("tournamentId", rt::Value(100 + p));
        object->set("id", rt::Value(100 + p));
        object->set("cup", rt::Value(0));
        object->set("tier", rt::Value(1));
        object->set("rarity", rt::Value("rare"));
        object->set("status", rt::Value(4));
        object->set("namespace", rt::Value("default"));
        // Around the fixed server time this gives registration from 1699998000, a start at
        // 1699999000 and an end at 1700086400, one day ahead.
        object->set("registration_started_at", rt::Value(kTournamentBenchNow - 2000));
        object->set("started_at", rt::Value(kTournamentBenchNow - 1000));
        object->set("finished_at", rt::Value(kTournamentBenchNow + 86400));
        auto battles = rt::Array::create();
        // The number of battles does not grow with `players`: the pool of 2,000 also has 30,
        // fought among its first nine players.
        for (int32_t b = 0; b < kTournamentBenchBattles; ++b) {
            auto battle = rt::Object::create();
            // Ids stay distinct across pools as long as a pool has at most 1,000 battles: battle 5
            // of pool 2 is 2005.
            battle->set("battle_id", rt::Value(p * 1000 + b));
            battle->set("pool_id", rt::Value(p));
            // The defender is the attacker's neighbour in a ring of nine, so nobody fights
            // himself: battle 7 is player 8 against 9, and battle 8 is player 9 against 1.
            battle->set("attacker_id", rt::Value(1 + b % kTournamentBenchPlayers));
            battle->set("defender_id", rt::Value(1 + (b + 1) % kTournamentBenchPlayers));
            battle->set("victory", rt::Value(b % 2));
            battle->set("rank_change", rt::Value(24));
            // The time goes in as text, unlike the pool's own times. The cast to a whole number
            // comes first because std::to_string of a double would add ".000000". Battle 0 is the
            // latest and each further one is a second older.
            battle->set("finished_at",
                        rt::Value(std::to_string(static_cast<int64_t>(kTournamentBenchNow) - b)));
            battles->push(rt::Value(battle));
        }
        object->set("battles", rt::Value(battles));
        pools->push(pool);
        for (int32_t player = 1; player <= players; ++player) {
            auto member = rt::Object::create();
            member->set("tournamentPoolId", rt::Value(p));
            member->set("player_id", rt::Value(player));
            member->set("username", rt::Value("player" + std::to_string(player)));
            // The remainders spread the values over small ranges, and token and attacks add up to
            // 3 for each player. Player 5 gets token 1, wins 2, losses 1 and attacks 2.
            member->set("token", rt::Value(player % 4));
            member->set("wins", rt::Value(player % 3));
            member->set("losses", rt::Value(player % 2));
            member->set("attacks", rt::Value(3 - player % 4));
            // The medals rise with the player id, from 7 to 14,000 in the large pool, so no two
            // players of a pool have the same number.
            member->set("rareMedals", rt::Value(player * 7));
            member->set("collected", rt::Value(0));
            members->push(rt::Value(member));
        }
    }
    auto reply = rt::Array::create();
    reply->push(rt::Value("getTournamentPoolInfo"));
    reply->push(rt::Value(pools));
    reply->push(rt::Value(members));
    return reply;
}

// Time is taken twice: the library reports its own figure, and `seconds` sums a steady clock read
// around the handler alone, which feeds the counter.
void BM_PoolReply(benchmark::State& state) {
    loadTournamentBenchContent();
    // One reply is built before the loop and passed in again on each iteration, so the cost of
    // building it is not measured.
    const rt::ArrayPtr reply = tournamentBenchPoolReply();
    double seconds = 0;
    for (auto _ : state) {
        // Each time the pools arrive new: the reply builds them all.
        state.PauseTiming();
        // A reply with null in place of the pools, and no member list, drops what the last
        // iteration left. Without it, the second iteration onwards would measure an update of
        // pools already there. The lambda is called on the spot to make the argument.
        MPTournamentManager::onTournamentPoolsComplete([] {
            auto empty = rt::Array::create();
            empty->push(rt::Value("getTournamentPoolInfo"));
            empty->push(rt::Value::null());
            return empty;
        }());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        MPTournamentManager::onTournamentPoolsComplete(reply);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(MPTournamentManager::currentPools().size());
    }
    state.counters["x_goal"] =
        seconds / static_cast<double>(state.iterations()) / kTournamentBenchPoolGoalSeconds;
}
BENCHMARK(BM_PoolReply)->Unit(benchmark::kMicrosecond);

// One pool of 2,000 players read and listed: every row asks its player's
// place. The goal is under 50 ms.
void BM_PoolOfTwoThousandListed(benchmark::State& state) {
    loadTournamentBenchContent();
    // One pool with id 1, so the outer loop below runs once.
    const rt::ArrayPtr reply = tournamentBenchPoolReply(1, kTournamentBenchLargePool);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MPTournamentManager::onTournamentPoolsComplete([] {
            auto empty = rt::Array::create();
            empty->push(rt::Value("getTournamentPoolInfo"));
            empty->push(rt::Value::null());
            return empty;
        }());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        MPTournamentManager::onTournamentPoolsComplete(reply);
        // The sum is used twice: it keeps the calls from being optimised away, and it is checked
        // below.
        int64_t places = 0;
        for (const auto& [id, pool] : MPTournamentManager::currentPools()) {
            for (const auto& player : pool->getPlayers())
                places += player->getPlace();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(places);
        // Places 1 to 2,000 add up to 2,000 * 2,001 / 2 = 2,001,000. Two players sharing a place,
        // or one missing from the list, would change the sum. The check comes after the clock is
        // read, so it stays out of the counter.
        if (places != int64_t(kTournamentBenchLargePool) * (kTournamentBenchLargePool + 1) / 2)
            state.SkipWithError("the places are not 1 to 2,000");
    }
    state.counters["x_goal"] =
        seconds / static_cast<double>(state.iterations()) / kTournamentBenchLargePoolGoalSeconds;
}
BENCHMARK(BM_PoolOfTwoThousandListed)->Unit(benchmark::kMillisecond);

void BM_CountOfEligiblePets(benchmark::State& state) {
    loadTournamentBenchContent();
    auto eventReply = rt::Object::create();
    eventReply->set("id", rt::Value(7));
    eventReply->set("rarity", rt::Value("rare"));
    eventReply->set("status", rt::Value(1));
    // The restriction is named by id, so the definitions loaded above must be in place before the
    // event is used.
    eventReply->set("restrict_id", rt::Value(2));
    const auto event = std::make_shared<game::TournamentEvent>(rt::Value(eventReply));
    const auto& tags = managers::MonsterManager::tags();
    MPTournamentManager::PetList pets;
    // The pets cycle through the loaded tags, which must not be empty because of the remainder.
    // Even indexes pass 24 and odd ones 25, 250 pets of each.
    for (size_t index = 0; index < kTournamentBenchPets; ++index)
        pets.push_back(
            std::make_shared<engine::Pet>(tags[index % tags.size()], index % 2 ? 25 : 24, rt::Value::null()));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The event and the list stay the same throughout, so the iterations repeat one count and
        // need no set-up between them.
        const int32_t count = MPTournamentManager::countOfEligiblePets(*event, pets);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(count);
    }
    state.counters["x_goal"] =
        seconds / static_cast<double>(state.iterations()) / kTournamentBenchPetsGoalSeconds;
}
BENCHMARK(BM_CountOfEligiblePets)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
