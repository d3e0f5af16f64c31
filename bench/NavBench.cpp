// Path finding on a 100 x 100 floor with broken wall rows (walls where
// y mod 10 = 5 and (x + 3y) mod 25 > 3): the three long searches should run
// at least 1,000 times a second each, a short 10-cell search at least 20,000;
// the scratch pool must not grow after the first search ("poolGrowth" 0).
// The first search fills the playfield's cell cache (empty cells included);
// the timed ones find every cell there.
// BM_ColdFirstSearch/100 and /400: the first search of a fresh 100 x 100 or
// 400 x 400 open floor, the same path; aim: 400 within 4 times 100 (the
// cells are indexed once per load, in proportion to the level).

#include "engine/iso/IsoVec.h"
#include "engine/iso/IsoVecScratchPool.h"
#include "engine/nav/Nav.h"
#include "nav_probe/NavProbe.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string navBenchMap() {
    std::string text;
    for (int y = 0; y < 100; ++y) {
        if (y)
            text += "/";
        for (int x = 0; x < 100; ++x)
            text += (y % 10 == 5 && (x + 3 * y) % 25 > 3) ? '#' : '0';
    }
    return text;
}

void navBenchSearch(benchmark::State& state, engine::IsoVec start, engine::IsoVec goal,
                    const rt::Value& options = rt::Value()) {
    rt::Log::setConsoleOutput(false);
    navprobe::NavProbeMap map(navBenchMap());
    if (!map.failure().empty()) {
        state.SkipWithError(map.failure().c_str());
        return;
    }
    engine::Nav::makeNavPath(start, goal, nullptr, options);
    const int32_t poolSize = engine::Nav::scratchPool()->size();
    for (auto _ : state) {
        auto path = engine::Nav::makeNavPath(start, goal, nullptr, options);
        benchmark::DoNotOptimize(path);
    }
    state.counters["poolGrowth"] = engine::Nav::scratchPool()->size() - poolSize;
    state.counters["lookups"] = engine::Nav::tileLookUpCnt();
}

void BM_NavLongCorner(benchmark::State& state) {
    navBenchSearch(state, engine::IsoVec(0, 0, 0), engine::IsoVec(99, 99, 0));
}
void BM_NavLongOtherCorner(benchmark::State& state) {
    navBenchSearch(state, engine::IsoVec(0, 99, 0), engine::IsoVec(99, 0, 0));
}
void BM_NavLongStraight(benchmark::State& state) {
    navBenchSearch(state, engine::IsoVec(50, 0, 0), engine::IsoVec(50, 99, 0));
}
void BM_NavShortRange(benchmark::State& state) {
    auto options = rt::Object::create();
    options->set("shortRange", true);
    navBenchSearch(state, engine::IsoVec(10, 10, 0), engine::IsoVec(20, 14, 0), rt::Value(options));
}

// The first search on a fresh open floor of side x side cells: the same
// 99-cell path, whatever the level's size, with nothing cached yet.
void navBenchColdFirstSearch(benchmark::State& state, int side) {
    rt::Log::setConsoleOutput(false);
    std::string text;
    for (int y = 0; y < side; ++y)
        text += (y ? "/" : "") + std::string(static_cast<size_t>(side), '0');
    size_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto map = std::make_unique<navprobe::NavProbeMap>(text);
        if (!map->failure().empty()) {
            state.SkipWithError(map->failure().c_str());
            return;
        }
        state.ResumeTiming();
        auto path =
            engine::Nav::makeNavPath(engine::IsoVec(0, 0, 0), engine::IsoVec(99, 0, 0), nullptr, rt::Value());
        state.PauseTiming();
        steps = path ? path->size() : 0;
        map.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(steps);
}

void BM_ColdFirstSearch(benchmark::State& state) {
    navBenchColdFirstSearch(state, static_cast<int>(state.range(0)));
}

BENCHMARK(BM_ColdFirstSearch)->Arg(100)->Arg(400)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavLongCorner);
BENCHMARK(BM_NavLongOtherCorner);
BENCHMARK(BM_NavLongStraight);
BENCHMARK(BM_NavShortRange);

} // namespace

BENCHMARK_MAIN();
