// The medal formula the pre-battle dialog and every raid's end evaluate, and
// the conversion of a leaderboard-sized list of player objects into their
// cached summaries. Goals: BM_GetRankChange under 100 ns;
// BM_PlayerInfosFromArray (50 players, all cached already) under 50 us.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=PvpBench

#include "managers/combat/PvpManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

void BM_GetRankChange(benchmark::State& state) {
    int32_t medals = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(managers::PvpManager::getRankChange(medals, 990, true));
        medals = medals == 1000 ? 1150 : 1000;
    }
}
BENCHMARK(BM_GetRankChange);

rt::ArrayPtr pvpBenchPlayers() {
    auto list = rt::Array::create();
    for (int32_t id = 1; id <= 50; ++id) {
        auto object = rt::Object::create();
        object->set("player_id", rt::Value(id));
        object->set("username", rt::Value("player " + std::to_string(id)));
        object->set("playerTitle", rt::Value(id % 3));
        object->set("medals", rt::Value(1000 + id));
        object->set("level", rt::Value(20 + id % 30));
        object->set("lunarJacked", rt::Value(5000 * id));
        object->set("alliance_id", rt::Value(id % 4 == 0 ? -1 : id));
        object->set("alliance_rank", rt::Value(id % 6));
        object->set("alliance_name", rt::Value("alliance"));
        object->set("icon_id", rt::Value(7));
        object->set("icon_evo_id", rt::Value(1));
        object->set("iconSkinId", rt::Value(0));
        list->push(rt::Value(object));
    }
    return list;
}

void BM_PlayerInfosFromArray(benchmark::State& state) {
    const rt::ArrayPtr players = pvpBenchPlayers();
    managers::PlayerInfoManager::playerInfosFromArray(players);
    for (auto _ : state)
        benchmark::DoNotOptimize(managers::PlayerInfoManager::playerInfosFromArray(players));
    managers::PlayerInfoManager::reset();
}
BENCHMARK(BM_PlayerInfosFromArray)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
