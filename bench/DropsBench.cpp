// The battle extras' hot roads.
//
// BM_DynamicDropSixSpawns: one dynamic battle drop for a campaign battle of
// six named enemy spawns (bundled content; every kind possible: both
// buildings usable), the kind drawn and its reward built.
// BM_OrderFeatured: a list of 50 featured items, every other one seen,
// ordered with the seen ones last (a fresh copy each time).
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/Defs.h"
#include "managers/events/FeaturedManager.h"
#include "managers/events/vo/FeaturedTagVO.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/LootServices.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/ui/LocalPlayerFacts.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::LootManager;

// Gives fixed answers while installed: a player exists, is at level 20 and can use a building of
// any name. The drop then never depends on real player state.
class DropsBenchPlayer final : public managers::LootServices {
public:
    bool hasPlayer() override { return true; }
    int32_t level() override { return 20; }
    bool hasUsableBuilding(std::string_view) override { return true; }
};

// Brings the bundled content into the managers by building the table, encoding it to bytes and
// decoding it again, then running the startup steps on the result.
void dropsBenchLoadContent() {
    rt::Log::setConsoleOutput(false);
    rt::Log::setLevel(rt::LogLevel::Error);
    managers::bindEngineServices();
    contentc::registerContentClasses();
    managers::DefsStartupSteps::prepare();
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(VEX_CONTENT_DIR)));
    // Writing leaves the position at the end of the bytes, so without this rewind the read would
    // start past the table.
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
        step.init();
}

// The library may call this function several times while it settles on an iteration count, so the
// setup runs again each time. It stays before the loop and is not timed.
void BM_DynamicDropSixSpawns(benchmark::State& state) {
    dropsBenchLoadContent();
    // install() hands back the services it replaces; they are kept so that the last line can put
    // them back.
    const auto previous = managers::LootServices::install(std::make_shared<DropsBenchPlayer>());
    engine::CampaignBattleTag battle;
    battle.id = 21;
    battle.m_RuneRewards = rt::Value(rt::Vector<int32_t>::create({606, 607, 612}));
    LootManager::SpawnList spawns;
    for (int32_t monster : {21, 484, 239, 534, 105, 66}) {
        auto spawn = std::make_shared<managers::vo::SpawnInfoVO>();
        spawn->m_MonsterId = monster;
        spawn->m_MinLevel = 10;
        spawn->m_MaxLevel = 12;
        spawns.push_back(spawn);
    }
    int64_t made = 0;
    for (auto _ : state) {
        const auto drop = LootManager::createDynamicBattleRewardTag(&battle, spawns, 0.3);
        // Counts the calls that returned a drop. The "made" counter divides this by the
        // iterations, so 900 drops in 1000 calls show as 0.9.
        made += drop ? 1 : 0;
        benchmark::DoNotOptimize(drop);
    }
    state.counters["made"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
    managers::LootServices::install(previous);
}
BENCHMARK(BM_DynamicDropSixSpawns);

class DropsBenchFacts final : public managers::LocalPlayerFacts {
public:
    // Hands out a writable pointer from a const method, which is why m_Seen is mutable. The
    // pointer is good only while this object lives.
    std::vector<int32_t>* featuredTable() const override { return &m_Seen; }
    mutable std::vector<int32_t> m_Seen;
};

void BM_OrderFeatured(benchmark::State& state) {
    auto facts = std::make_shared<DropsBenchFacts>();
    const auto previous = managers::LocalPlayerFacts::install(facts);
    managers::FeaturedManager::List items;
    for (int32_t id = 1; id <= 50; ++id) {
        auto item = std::make_shared<managers::vo::FeaturedTagVO>();
        item->id = id;
        item->name = "featured_" + std::to_string(id);
        items.push_back(item);
        // Even ids are marked seen, 2 to 50, which makes 25 of the 50.
        if (id % 2 == 0)
            facts->m_Seen.push_back(id);
    }
    for (auto _ : state) {
        // orderFeatured() works on the list in place, so reusing one list would time already
        // ordered input from the second iteration on. The copy's cost is part of the measured
        // time.
        managers::FeaturedManager::List list = items;
        managers::FeaturedManager::orderFeatured(list);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations());
    managers::LocalPlayerFacts::install(previous);
}
BENCHMARK(BM_OrderFeatured);

} // namespace

BENCHMARK_MAIN();
