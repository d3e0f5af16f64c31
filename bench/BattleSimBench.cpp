// A battle of six beasts a side from the bundled content, fought under
// scripted orders (each ready beast attacks the first target of the other
// side) and restarted with its seed whenever it ends. The goal: at least
// 100,000 ticks per second on one core ("x_goal" = goal rate / measured rate,
// below 1 is better).
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_BUILD_TESTS=OFF
//   cmake --build build/rel --target bench_BattleSimBench && build/rel/bench/bench_BattleSimBench

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/SourceNotation.h"
#include "engine/Monster.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/TimeActiveSimulation.h"
#include "managers/DefsStartupSteps.h"
#include "managers/GlobalDataManager.h"
#include "managers/LocalizationManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr double kBattleSimBenchGoalTicksPerSecond = 100000;
constexpr uint32_t kBattleSimBenchSeed = 5;

void loadBattleSimBenchContent() {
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

void addBattleSimBenchLineup(game::battle::TimeActiveSimulation& simulation, int32_t side, const std::string& name) {
    const std::string path = std::string(VEX_BATTLE_LINEUPS) + "/" + name;
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const rt::Value lineup =
        contentc::SourceNotation::toValue(contentc::SourceNotation::parse(text, path), path);
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    const auto array = lineup.as<rt::Array>();
    for (size_t position = 0; array && position < array->items().size(); ++position) {
        const rt::Value& entry = array->items()[position];
        if (entry.isNullish())
            continue;
        auto beast = std::make_shared<game::battle::BattleMonster>(
            engine::Monster::objectConstructor(entry, rt::Value(options)));
        beast->setSide(side);
        beast->setPosition(static_cast<int32_t>(position));
        simulation.addEntity(beast);
    }
}

void BM_SixVsSixScripted(benchmark::State& state) {
    loadBattleSimBenchContent();
    auto simulation = std::make_shared<game::battle::TimeActiveSimulation>();
    addBattleSimBenchLineup(*simulation, 1, "six-player.json");
    addBattleSimBenchLineup(*simulation, 2, "six-enemy.json");
    game::battle::TimeActiveSimulation& battle = *simulation;
    auto orders = simulation->addEventListener(game::battle::BattleEvent::kUpdateTime, [&battle](gpu2d::events::Event&) {
        for (const int32_t side : {1, 2}) {
            for (game::battle::IBattleAttacker* attacker : battle.getAttackers(side)) {
                if (!attacker->isAttackReady(battle.getBattleTime()))
                    continue;
                const auto targets = battle.getTargets(3 - side);
                if (!targets.empty())
                    battle.startAttackWithCheck(attacker, targets.front());
            }
        }
    });
    simulation->setSeed(kBattleSimBenchSeed);
    simulation->startBattle();
    int64_t ticks = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (simulation->isBattleEnded()) {
            simulation->restart();
            simulation->setSeed(kBattleSimBenchSeed);
            simulation->startBattle();
        }
        simulation->update();
        ++ticks;
    }
    state.SetItemsProcessed(ticks);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["x_goal"] = seconds * kBattleSimBenchGoalTicksPerSecond / static_cast<double>(std::max<int64_t>(ticks, 1));
    simulation->removeEventListener(game::battle::BattleEvent::kUpdateTime, orders);
    simulation->destroy();
}
BENCHMARK(BM_SixVsSixScripted);

} // namespace

BENCHMARK_MAIN();
