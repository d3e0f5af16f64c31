// Beasts of the bundled content without art. The goals: the four stats of
// 500 pets under 200 us ("x_goal" = time / 200 us); a six-beast team rebuilt
// from its plain objects, written back and checksummed under 100 us
// ("x_goal" = time / 100 us).
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_BUILD_TESTS=OFF
//   cmake --build build/rel --target bench_BeastBench && build/rel/bench/bench_BeastBench

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "engine/Monster.h"
#include "engine/MonsterTag.h"
#include "engine/Pet.h"
#include "managers/DefsStartupSteps.h"
#include "managers/GlobalDataManager.h"
#include "managers/LocalizationManager.h"
#include "managers/MonsterManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr double kBeastBenchStatsGoalSeconds = 200e-6;
constexpr double kBeastBenchTeamGoalSeconds = 100e-6;
constexpr size_t kBeastBenchPets = 500;

void loadBeastBenchContent() {
    static const bool s_IsLoaded = [] {
        rt::Log::setLevel(rt::LogLevel::Error);
        contentc::registerContentClasses();
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(VEX_CONTENT_DIR)));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
        return true;
    }();
    (void)s_IsLoaded;
}

rt::Value beastBenchNoAnims() {
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    return rt::Value(options);
}

// Every species in turn, levels 1 to 25, each with its skill options chosen.
std::vector<std::shared_ptr<engine::Monster>> beastBenchBeasts(size_t count, bool pets) {
    const auto& tags = managers::MonsterManager::tags();
    const rt::Value options = beastBenchNoAnims();
    std::vector<std::shared_ptr<engine::Monster>> beasts;
    for (size_t index = 0; index < count; ++index) {
        const auto& tag = tags[index % tags.size()];
        const int32_t level = static_cast<int32_t>(index % 25) + 1;
        std::shared_ptr<engine::Monster> beast = pets ? std::make_shared<engine::Pet>(tag, level, options)
                                                      : std::make_shared<engine::Monster>(tag, level, options);
        while (beast->canEvolve())
            beast->doEvolution();
        for (int32_t stage = 0; stage <= beast->getEvolutionStage(); ++stage)
            beast->setEvolutionSkillOption(stage, index % 2 ? "a" : "b");
        beast->addCampaignStatBoost(static_cast<int32_t>(index % 7));
        beasts.push_back(std::move(beast));
    }
    return beasts;
}

void BM_FourStatsOf500Pets(benchmark::State& state) {
    loadBeastBenchContent();
    const auto pets = beastBenchBeasts(kBeastBenchPets, true);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double sum = 0;
        for (const auto& pet : pets)
            sum += pet->attack() + pet->defense() + pet->speed() + pet->maxHealth();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["x_goal"] = seconds / static_cast<double>(state.iterations()) / kBeastBenchStatsGoalSeconds;
}
BENCHMARK(BM_FourStatsOf500Pets)->Unit(benchmark::kMicrosecond);

void BM_SixBeastTeamThroughItsPlainObjects(benchmark::State& state) {
    loadBeastBenchContent();
    std::vector<rt::Value> team;
    for (const auto& beast : beastBenchBeasts(6, false))
        team.emplace_back(beast->createObject());
    const rt::Value options = beastBenchNoAnims();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int32_t checksum = 0;
        for (const rt::Value& object : team) {
            const auto beast = engine::Monster::objectConstructor(object, options);
            benchmark::DoNotOptimize(beast->createObject());
            checksum ^= beast->getChecksum(7);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(checksum);
    }
    state.counters["x_goal"] = seconds / static_cast<double>(state.iterations()) / kBeastBenchTeamGoalSeconds;
}
BENCHMARK(BM_SixBeastTeamThroughItsPlainObjects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
