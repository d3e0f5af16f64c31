// Buying a store item paid in a game currency.
//
// BM_BuyOtherGameVar: startPurchaseAsync of an item of one game-variable
// reward priced in dust, with a purchase cooldown: the conditions and price
// checked, the price paid, the reward offered to the loot service and the
// purchase time recorded. Goal: under 20 us.
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/records/DDLRegistry.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/StoreItemSaveData.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventPlayer.h"
#include "managers/loot/LootManager.h"
#include "managers/session/TimeManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using engine::vo::CostVO;

// A wallet that never runs dry, and one saved record per item.
class StorePurchaseBenchPlayer final : public managers::EventPlayer {
public:
    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override { return m_Dispatcher; }
    // The same balance for every cost type, and no payment lowers it, so the price of 40 can be
    // met however many iterations run.
    int32_t getCurrencyByCostType(uint32_t) const override { return 1000000; }
    int32_t getGameVarByCostType(uint32_t) const override { return 1000000; }
    // Records the change in a total only.
    int32_t adjustGameVarByCostType(uint32_t, int32_t amount, std::string_view, const rt::Value&) override {
        m_Changed += amount;
        return 0;
    }
    std::shared_ptr<io2::StoreItemSaveData> addStoreItemData(int32_t id) override {
        // A new id first gets a null pointer from the map, which is replaced by a fresh record.
        // Later purchases of the same item get that same record back.
        auto& record = m_Records[id];
        if (!record)
            record = io2::StoreItemSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
        return record;
    }

    int64_t m_Changed = 0;

private:
    std::shared_ptr<gpu2d::events::EventDispatcher> m_Dispatcher =
        std::make_shared<gpu2d::events::EventDispatcher>();
    std::map<int32_t, std::shared_ptr<io2::StoreItemSaveData>> m_Records;
};

// Nothing above the store: no HUD to redraw.
class StorePurchaseBenchServices final : public managers::StorePurchaseServices {
public:
    // Both calls do nothing, so the measured time holds no HUD redraw and no writing of a save.
    void refreshMainHud() override {}
    void saveNow() override {}
};

// Puts a bench player, empty store services and a reward handler in place, then buys the same item
// over and over. What was installed before is kept in locals and put back at the end, so an early
// return added here would have to restore it too.
void BM_BuyOtherGameVar(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    engine::DDLRegistry::reset();
    io2::Io2Global::init();
    managers::TimeManager::setServerTime(1700000000);
    auto player = std::make_shared<StorePurchaseBenchPlayer>();
    const auto previousPlayer = managers::EventPlayer::install(player);
    const auto previousServices =
        managers::StorePurchaseServices::install(std::make_shared<StorePurchaseBenchServices>());
    int64_t granted = 0;
    // Stands at the receiving end of the purchase: it adds up the value of each reward offered and
    // returns true. The lambda holds a reference to the local granted, so it has to be
    // unregistered before this function returns.
    const int32_t handler = managers::LootManager::registerUnclaimedRewardHandler(
        0xFFFFFFFFu, [&granted](const game::vo::UnclaimedRewardVO& record) {
            // A record without a reward tag counts as 0.
            granted += record.m_RewardTag ? record.m_RewardTag->getValue() : 0;
            return true;
        });

    auto item = std::make_shared<managers::vo::StoreItemVO>();
    item->id = 42;
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "currency";
    reward->setValue(1000);
    auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
    rewards->items().emplace_back(reward);
    item->m_Rewards = rt::Value(rewards);
    auto costs = rt::VectorObject::create(CostVO::kAlias);
    // The price is a list with a single cost of 40 dust; the reward of 1000 goes to another
    // variable, currency.
    costs->items().emplace_back(std::make_shared<CostVO>(CostVO::kCostTypeDust, 40, -1));
    item->m_Costs = rt::Value(costs);
    item->m_PurchaseCooldown = std::make_shared<engine::vo::TimeLengthVO>(0, 0, 1);

    // Starts at -1 and is overwritten by the callback, which holds a reference to it.
    int32_t result = -1;
    const managers::StoreManager::PurchaseCallback callback = [&result](const auto&, int32_t code) {
        result = code;
    };
    for (auto _ : state) {
        managers::StoreManager::startPurchaseAsync(item, callback);
        benchmark::DoNotOptimize(result);
    }
    // Success takes two things: the last purchase reported the success code, and at least one
    // reward with a value reached the handler. Since result is overwritten each time, it tells of
    // the last iteration only, while granted is a sum over all of them.
    if (result != managers::StoreManager::kStartPurchaseResultSuccess || granted == 0)
        state.SkipWithError("the purchase did not go through");
    state.SetItemsProcessed(state.iterations());

    // The handler goes first, since it refers to a local; then the earlier services and player
    // return, and the registry is reset as it was at the start.
    managers::LootManager::unregisterUnclaimedRewardHandler(handler);
    managers::StorePurchaseServices::install(previousServices);
    managers::EventPlayer::install(previousPlayer);
    engine::DDLRegistry::reset();
}

} // namespace

BENCHMARK(BM_BuyOtherGameVar);

BENCHMARK_MAIN();
