// A battle of six beasts a side from the bundled content, fought under
// scripted orders (each ready beast attacks the first target of the other
// side) and restarted with its seed whenever it ends. The goal: at least
// 1,000,000 ticks per second on one core ("x_goal" = goal rate / measured rate,
// below 1 is better), for the scripted battle, both AIs and the replay.
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=BattleSimBench

#include "BenchContent.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/SourceNotation.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "game/battle/ReplayDriver.h"
#include "game/battle/TimeActiveSimulation.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The numerator of x_goal: 2,000,000 ticks in one second give 1 * 1000000 / 2000000 = 0.5, twice
// as fast as the goal.
constexpr double kBattleSimBenchGoalTicksPerSecond = 1000000;
// Set on the simulation before startBattle in the scripted and the AI battles. The AI battles also
// seed the general random source with it.
constexpr uint32_t kBattleSimBenchSeed = 5;

// The library may call a benchmark function several times while it settles the iteration count.
// The initialiser of a local static runs once, so the later calls cost next to nothing.
void loadBattleSimBenchContent() {
    static const bool s_IsLoaded = [] {
        vex::bench::loadBundledDefinitions(VEX_CONTENT_DIR);
        return true;
    }();
    (void)s_IsLoaded;
}

// A lineup file read and parsed once: restarts inside the timed loop make
// only the beasts again.
const rt::Value& battleSimBenchLineupFile(const std::string& name) {
    // Inserting into a std::map does not move its other elements, so a reference returned for one
    // lineup stays valid when the next file is added.
    static std::map<std::string, rt::Value> s_Lineups;
    auto found = s_Lineups.find(name);
    if (found != s_Lineups.end())
        return found->second;
    const std::string path = std::string(VEX_BATTLE_LINEUPS) + "/" + name;
    std::ifstream file(path);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named text.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return s_Lineups[name] = contentc::SourceNotation::toValue(contentc::SourceNotation::parse(text, path), path);
}

// The index in the file becomes the beast's position, and a null entry leaves its position free:
// [a, null, b] fills 0 and 2. The beasts are new on each call; only the parsed file is shared
// between calls.
void addBattleSimBenchLineup(game::battle::TimeActiveSimulation& simulation, int32_t side, const std::string& name) {
    const rt::Value& lineup = battleSimBenchLineupFile(name);
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    const auto array = lineup.as<rt::Array>();
    // The pointer is tested along with the index, so a lineup that yields no array adds no beasts.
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

// The timed loop itself only calls update(). The orders come from the listener, so their cost is
// part of each tick in which the event fires.
void BM_SixVsSixScripted(benchmark::State& state) {
    loadBattleSimBenchContent();
    auto simulation = std::make_shared<game::battle::TimeActiveSimulation>();
    addBattleSimBenchLineup(*simulation, 1, "six-player.json");
    addBattleSimBenchLineup(*simulation, 2, "six-enemy.json");
    // The listener captures this reference and not the shared pointer. A simulation that keeps a
    // listener owning the simulation itself would form a cycle and would not be freed.
    game::battle::TimeActiveSimulation& battle = *simulation;
    auto orders = simulation->addEventListener(game::battle::BattleEvent::kUpdateTime, [&battle](gpu2d::events::Event&) {
        for (const int32_t side : {1, 2}) {
            for (game::battle::IBattleAttacker* attacker : battle.getAttackers(side)) {
                if (!attacker->isAttackReady(battle.getBattleTime()))
                    continue;
                // 3 - side turns 1 into 2 and 2 into 1. The targets are asked for again for each
                // attacker, since an attack started just before may have changed them; with none
                // left, no order is given.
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
        // The lineups and the listener are not added again after a restart, but the seed is set
        // each time, before startBattle. The restart lies inside the measured time and so counts
        // against the tick rate.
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
    // The maximum with 1 keeps the division defined when the loop made no tick.
    state.counters["x_goal"] = seconds * kBattleSimBenchGoalTicksPerSecond / static_cast<double>(std::max<int64_t>(ticks, 1));
    // The listener refers to the simulation through a plain reference, so it is taken off before
    // the simulation is destroyed and the last pointer to it goes.
    simulation->removeEventListener(game::battle::BattleEvent::kUpdateTime, orders);
    simulation->destroy();
}
BENCHMARK(BM_SixVsSixScripted);

// Both AIs, the items of six-items.json (used at their ticks when the item
// accepts the beast) and three chests; the general random source is drawn
// from the seed, so every restart fights the same battle.
struct BattleSimBenchAuto {
    // The installed random source holds a copy of this pointer. start() therefore assigns a new
    // generator to the object it points to; putting another pointer here would leave the source
    // drawing from the old, advanced generator.
    std::shared_ptr<engine::Rand> rand;
    std::shared_ptr<game::battle::PlayerControlledSimulation> simulation;
    // Battle time, item and position on side 1. The entries must stand in rising time, because
    // frame() stops at the first one that is not due yet.
    std::vector<std::pair<int32_t, std::pair<std::shared_ptr<game::battle::BattleItem>, int32_t>>> uses;
    size_t nextUse = 0;

    // Builds a whole new simulation instead of restarting the old one, because the items must be
    // fresh too. The generator is seeded first, so whatever the setup draws from the general
    // source is the same each time.
    void start() {
        *rand = engine::Rand(kBattleSimBenchSeed);
        // There is no simulation yet on the first call.
        if (simulation)
            simulation->destroy();
        simulation = std::make_shared<game::battle::PlayerControlledSimulation>();
        simulation->setPlayerAutoAttack(true);
        simulation->setSeed(kBattleSimBenchSeed);
        addBattleSimBenchLineup(*simulation, 1, "six-player.json");
        addBattleSimBenchLineup(*simulation, 2, "six-enemy.json");
        simulation->setLunarJackAmount(2, std::make_shared<game::battle::BattleTreasureSource>(1000, 31));
        uses.clear();
        // The row {503, 0, 240, 3} means item 503 at level 0, due at battle time 240 for the beast
        // at position 3.
        const struct {
            int32_t id, level, tick, pos;
        } items[] = {{505, 1, 150, 0}, {503, 0, 240, 3}, {505, 0, 330, 5}, {503, 2, 420, 4}, {504, 2, 600, 1},
                     {504, 0, 900, 2}};
        for (const auto& item : items) {
            auto battleItem = game::battle::BattleItem::itemFromItemInfo(item.id, item.level);
            simulation->addItem(battleItem);
            // The same pointer goes to the simulation and into this list, so useItem later gets
            // the very object that was added.
            uses.push_back({item.tick, {battleItem, item.pos}});
        }
        nextUse = 0;
        simulation->startBattle();
    }

    void frame() {
        simulation->update();
        // The test is "at or before now", so an item is still used if the battle time steps over
        // its exact tick, and several due items are handled in one frame.
        while (nextUse < uses.size() && uses[nextUse].first <= simulation->getBattleTime()) {
            // The index moves on before the item is checked. An item that does not accept the
            // beast is passed over for good, not tried again in the next frame.
            const auto& [item, position] = uses[nextUse++].second;
            auto entity = simulation->getEntityPtr(1, position);
            if (item->validEntity(entity.get()))
                simulation->useItem(item, entity);
        }
    }
};

void BM_SixVsSixAuto(benchmark::State& state) {
    loadBattleSimBenchContent();
    BattleSimBenchAuto battle;
    battle.rand = std::make_shared<engine::Rand>(kBattleSimBenchSeed);
    auto rand = battle.rand;
    // Installed before start(), so that setup and battle both draw from the seeded generator. The
    // earlier source is kept and put back at the end, or later benchmarks would go on drawing from
    // this one.
    auto previous = engine::MathUtils::setRandomSource([rand] { return rand->random(); });
    battle.start();
    int64_t ticks = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Here start() makes the beasts, items and simulation anew inside the timed loop, so that
        // work is part of the measured rate.
        if (battle.simulation->isBattleEnded())
            battle.start();
        battle.frame();
        ++ticks;
    }
    state.SetItemsProcessed(ticks);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["x_goal"] = seconds * kBattleSimBenchGoalTicksPerSecond / static_cast<double>(std::max<int64_t>(ticks, 1));
    battle.simulation->destroy();
    engine::MathUtils::setRandomSource(std::move(previous));
}
BENCHMARK(BM_SixVsSixAuto);

// The record of that battle, played again and again.
void BM_SixVsSixReplay(benchmark::State& state) {
    loadBattleSimBenchContent();
    game::battle::BattleRecordData::init();
    BattleSimBenchAuto battle;
    battle.rand = std::make_shared<engine::Rand>(kBattleSimBenchSeed);
    auto rand = battle.rand;
    auto previous = engine::MathUtils::setRandomSource([rand] { return rand->random(); });
    battle.start();
    // One battle is fought to its end outside the timing, which makes its record complete before
    // it is turned into text.
    while (!battle.simulation->isBattleEnded())
        battle.frame();
    // Taken before destroy(), while the simulation that hands out the record is still whole. The
    // text then serves every replay, each of which parses a record of its own.
    const std::string text = game::battle::BattleRecordData::toString(*battle.simulation->getRecord());
    battle.simulation->destroy();
    // From here on the general random source is the earlier one again, so the replays run without
    // the seeded generator.
    engine::MathUtils::setRandomSource(std::move(previous));

    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    std::shared_ptr<game::battle::TimeActiveSimulation> simulation;
    std::unique_ptr<game::battle::ReplayDriver> driver;
    // The old driver goes before the simulation it was made for. The new one is prepared and
    // listening before startBattle, so it misses no event sent from the start on.
    const auto startReplay = [&] {
        driver.reset();
        if (simulation)
            simulation->destroy();
        simulation = std::make_shared<game::battle::TimeActiveSimulation>();
        driver = std::make_unique<game::battle::ReplayDriver>(game::battle::BattleRecordData::toRecord(text), simulation);
        std::string reason;
        driver->prepare(reason, rt::Value(options));
        driver->listen();
        simulation->startBattle();
    };
    startReplay();
    int64_t ticks = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Parsing the text and preparing the driver again count as measured time, as the restarts
        // of the other battles do.
        if (simulation->isBattleEnded())
            startReplay();
        simulation->update();
        ++ticks;
    }
    state.SetItemsProcessed(ticks);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["x_goal"] = seconds * kBattleSimBenchGoalTicksPerSecond / static_cast<double>(std::max<int64_t>(ticks, 1));
    driver.reset();
    simulation->destroy();
}
BENCHMARK(BM_SixVsSixReplay);

// The text form of a record of 300 moves and back; the goal is under 1 ms.
void BM_RecordTextRoundTrip(benchmark::State& state) {
    loadBattleSimBenchContent();
    game::battle::BattleRecordData::init();
    auto record = std::make_shared<game::battle::BattleRecordData>();
    // The first and third arguments are 1 and 2 in turn and so differ in each move: i = 1 gives
    // (2, 1, 1, 5, 7), i = 2 gives (1, 2, 2, 4, 14).
    for (int32_t i = 0; i < 300; ++i)
        record->addMove(1 + i % 2, i % 6, 2 - i % 2, (i * 5) % 6, i * 7);
    // Each beast object is pushed into both lists, so the two sides of the record come out alike,
    // six beasts each.
    for (int32_t i = 0; i < 6; ++i) {
        auto beast = rt::Object::create();
        beast->set("tagId", rt::Value(239));
        beast->set("level", rt::Value(18));
        record->m_PlayerMonsters.as<rt::VectorObject>()->push(rt::Value(beast));
        record->m_EnemyMonsters.as<rt::VectorObject>()->push(rt::Value(beast));
    }
    for (auto _ : state) {
        const std::string text = game::battle::BattleRecordData::toString(*record);
        benchmark::DoNotOptimize(game::battle::BattleRecordData::toRecord(text));
    }
}
// The report is in microseconds, so the goal of 1 ms reads as 1000.
BENCHMARK(BM_RecordTextRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
