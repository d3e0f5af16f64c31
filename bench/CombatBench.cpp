// The combat formulas the battle evaluates per attack and per beast (base
// damage, attack interval, power, stat at level, health) against the same
// arithmetic written inline, over the same inputs in the same run. The goal:
// within 2x ("x_inline" <= 2).
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=CombatBench

#include "engine/creatures/CombatManager.h"
#include "engine/util/Rand.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Runs the same five formulas in two forms over one fixed set of inputs and reports the ratio of
// their times. The inputs are made once and shared; one function sums the CombatManager results,
// the other sums the written-out arithmetic in the same order. The benchmark alternates the two
// and compares the sums exactly, so a change to a formula on one side has to be made on the other
// as well.
constexpr size_t kCombatBenchBeasts = 1024;

// Parallel arrays: index i in all six describes one beast. The loops run to kCombatBenchBeasts
// without looking at the sizes, so each array must hold that many entries.
struct CombatBenchInputs {
    std::vector<double> attack;
    std::vector<double> defense;
    std::vector<double> speed;
    std::vector<double> health;
    std::vector<int32_t> level;
    std::vector<int32_t> rarityOrder;
};

// Made on the first call from a constant seed, then shared, so both forms and repeated runs see
// the same beasts.
const CombatBenchInputs& combatBenchInputs() {
    static const CombatBenchInputs inputs = [] {
        CombatBenchInputs made;
        engine::Rand source(20261217);
        for (size_t i = 0; i < kCombatBenchBeasts; ++i) {
            made.attack.push_back(source.randInRangeInt(10, 900));
            made.defense.push_back(source.randInRangeInt(10, 900));
            // Speed and defense are both divisors in the formulas; their lower bounds of 5 and 10
            // keep zero out.
            made.speed.push_back(source.randInRangeInt(5, 60));
            made.health.push_back(source.randInRangeInt(60, 120));
            made.level.push_back(source.randInRangeInt(1, 100));
            made.rarityOrder.push_back(source.randInRangeInt(0, 5));
        }
        return made;
    }();
    return inputs;
}

// The runtime's int(): truncation, 0 for NaN and the infinities, wrap-around past 32 bits.
inline int32_t combatBenchToInt32(double value) {
    if (!std::isfinite(value))
        return 0;
    const double whole = std::trunc(value);
    // Only values that fit are cast directly, since casting an out-of-range double to an integer
    // is undefined in C++.
    if (whole >= -2147483648.0 && whole <= 2147483647.0)
        return static_cast<int32_t>(whole);
    // fmod keeps the sign of its input, so a negative remainder is lifted by 2^32: -2147483649
    // becomes 2147483647, while 3000000000 ends as -1294967296.
    double wrapped = std::fmod(whole, 4294967296.0);
    if (wrapped < 0)
        wrapped += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

double combatBenchFormulas(const CombatBenchInputs& in) {
    using managers::CombatManager;
    double sum = 0;
    for (size_t i = 0; i < kCombatBenchBeasts; ++i) {
        sum += CombatManager::calculateBaseDamage(in.attack[i], in.defense[i]);
        sum += CombatManager::speedToSeconds(in.speed[i]);
        sum += CombatManager::userFriendlyPower(in.attack[i], in.speed[i], in.defense[i], in.health[i]);
        sum += CombatManager::calculateStatAtLevel(in.attack[i], in.level[i]);
        sum += CombatManager::calculateHealth(in.rarityOrder[i]);
    }
    return sum;
}

// The terms must be added in the same order as in combatBenchFormulas, because floating-point
// addition rounds at each step and the sums are compared for equality.
double combatBenchInline(const CombatBenchInputs& in) {
    double sum = 0;
    for (size_t i = 0; i < kCombatBenchBeasts; ++i) {
        const double attack = in.attack[i];
        const double speed = in.speed[i];
        sum += (attack * 30) / in.defense[i];
        sum += 80 / speed;
        // Attack 100, speed 20, defense 50 and health 100 give 3000 / 4 = 750, times 5000, times
        // 0.0001 = 375.
        sum += combatBenchToInt32(((attack * 30) / (80 / speed)) * (in.defense[i] * in.health[i]) * 0.0001);
        // Level 25 gives exactly the base attack; level 50 with attack 100 gives 100 + 50 = 150.
        // The divisor is a double, as integer division would turn levels below 25 into 0.
        sum += ((in.level[i] / 25.0) * 0.5) * attack + attack * 0.5;
        sum += (2 + in.rarityOrder[i] * 0.4) * 30;
    }
    return sum;
}

double combatBenchSecondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CombatFormulasAgainstInline(benchmark::State& state) {
    const CombatBenchInputs& inputs = combatBenchInputs();
    double formulaSeconds = 0;
    double inlineSeconds = 0;
    for (auto _ : state) {
        double formulas = 0;
        double written = 0;
        formulaSeconds += combatBenchSecondsOf([&] { formulas = combatBenchFormulas(inputs); });
        // Keeps the inline form out of the library's reported time; its own clock still measures
        // it for the ratio.
        state.PauseTiming();
        inlineSeconds += combatBenchSecondsOf([&] { written = combatBenchInline(inputs); });
        if (formulas != written)
            state.SkipWithError("the formulas and the inline arithmetic disagree");
        benchmark::DoNotOptimize(formulas);
        benchmark::DoNotOptimize(written);
        state.ResumeTiming();
    }
    state.counters["beasts"] = static_cast<double>(kCombatBenchBeasts);
    state.counters["x_inline"] = formulaSeconds / inlineSeconds;
}
BENCHMARK(BM_CombatFormulasAgainstInline)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
