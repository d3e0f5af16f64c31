// The loot service's two hot roads.
//
// BM_RollTable9001: one roll of a table of three chance-0 rows of rarities 1,
// 2 and 4 (content table 9001), copied into the reused reward.
// BM_RollTableRows/<rows>: one roll of a table of that many rows of mixed
// chances and rarities (a data patch's table); the roll costs n log n in
// them and a few allocations whatever their number.
// BM_GiveRewardGameVar: one lunar reward given to the main player's
// registered reward handlers (its game-variable handler takes it).
#include "BenchHomeWorld.h"
#include "engine/app/Globals.h"
#include "engine/defs/loot/LootTableRowVO.h"
#include "engine/defs/loot/LootTableVO.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/DDLRegistry.h"
#include "game/player/Player.h"
#include "game/session/GameInstall.h"
#include "generated/io2/Io2Global.h"
#include "managers/loot/LootManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "utils/vo/RollDataVO.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using engine::RewardTag;
using managers::LootManager;

void lootBenchAddRow(engine::vo::LootTableVO& table, int32_t id, double rarity) {
    auto reward = std::make_shared<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeLoot;
    reward->setId(id);
    reward->setCount(1);
    auto row = std::make_shared<engine::vo::LootTableRowVO>();
    row->m_RewardTag = reward;
    row->setRarity(rarity);
    table.m_Rows.push_back(row);
}

void BM_RollTable9001(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    engine::vo::LootTableVO table;
    table.id = 9001;
    table.m_LootChance = 100;
    table.rollData = std::make_shared<utils::vo::RollDataVO>();
    table.rollData->min = 1;
    table.rollData->max = 1;
    lootBenchAddRow(table, 7, 1);
    lootBenchAddRow(table, 9, 2);
    lootBenchAddRow(table, 300, 4);
    RewardTag reward;
    for (auto _ : state) {
        const bool rolled = LootManager::rollRandomRewardFromTable(reward, table);
        benchmark::DoNotOptimize(rolled);
        benchmark::DoNotOptimize(reward.m_Id);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RollTable9001);

void BM_RollTableRows(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    engine::vo::LootTableVO table;
    table.m_LootChance = 100;
    table.rollData = std::make_shared<utils::vo::RollDataVO>();
    table.rollData->min = 1;
    table.rollData->max = 1;
    const auto rows = static_cast<int32_t>(state.range(0));
    for (int32_t index = 0; index < rows; ++index) {
        lootBenchAddRow(table, index + 1, 1 + index % 5);
        // Every third row has its own small chance, the rest share the remainder.
        if (index % 3 == 0)
            table.m_Rows.back()->setChance(0.001 * (index % 7));
    }
    RewardTag reward;
    for (auto _ : state) {
        const bool rolled = LootManager::rollRandomRewardFromTable(reward, table);
        benchmark::DoNotOptimize(rolled);
        benchmark::DoNotOptimize(reward.m_Id);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RollTableRows)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_GiveRewardGameVar(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    rt::Log::setLevel(rt::LogLevel::Warning);
    engine::DDLRegistry::reset();
    io2::Io2Global::init();
    managers::TimeManager::setServerTime(1000000);
    managers::SaveDataManager::reset();
    game::Globals::playerID = 42;
    LootManager::reset();
    LootManager::init();
    game::installGameServices();
    auto player = vex::bench::newBenchMainPlayer();
    player->registerLootHandler();
    auto reward = std::make_shared<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "currency";
    reward->setValue(1);
    for (auto _ : state)
        LootManager::giveReward(reward, "bench");
    state.SetItemsProcessed(state.iterations());
    if (!LootManager::unclaimedRewards().empty())
        state.SkipWithError("the reward was not claimed");
    player->cleanup();
    game::Player::reset();
    LootManager::reset();
}
BENCHMARK(BM_GiveRewardGameVar);

} // namespace

BENCHMARK_MAIN();
