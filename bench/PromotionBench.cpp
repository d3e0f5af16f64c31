// The promotions the main HUD asks about and the daily bonus's chest.
//
// BM_CanDisplayPlayerPromotions: 20 paired promotions (18 scheduled for later,
// the last two running) and 8 regular ones, the player holding a current
// regular promotion: the pair's walk and the regular slot's check.
// BM_DailyBonusReward: the chest of successive collected counts in a cycle
// of 7 days, three level bands of three rewards each.
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/records/DDLRegistry.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PromotionSaveData.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventPlayer.h"
#include "managers/loot/DailyBonusManager.h"
#include "managers/loot/vo/DailyBonusVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Items are numbered 5000 + i with the paired ones first, so ids 5000 to 5019 are paired and 5020
// to 5027 regular.
constexpr int kPromotionBenchPaired = 20;
constexpr int kPromotionBenchRegular = 8;
// A fixed server time; the benchmark's start and expiry stamps are set relative to it, so the
// result does not depend on the real clock.
constexpr uint32_t kPromotionBenchNow = 1000000;

// Keeps the promotion state in memory, so the benchmark can set it up directly through the public
// fields.
class PromotionBenchPlayer final : public managers::EventPlayer {
public:
    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override { return m_Dispatcher; }
    int32_t level() const override { return 10; }
    // Returns null for an id without a record. The lookup uses find, so asking does not insert an
    // empty entry.
    std::shared_ptr<io2::PromotionSaveData> getPromotionSaveData(int32_t id) const override {
        const auto found = m_Records.find(id);
        return found == m_Records.end() ? nullptr : found->second;
    }
    // Adding an id twice returns the first record, which keeps its stamps; a record is created
    // just once per id.
    std::shared_ptr<io2::PromotionSaveData> addPromotionSaveData(int32_t id) override {
        if (auto existing = getPromotionSaveData(id))
            return existing;
        // The id is part of the name, so records of one player do not share a name.
        auto record = io2::PromotionSaveData::create("promotion-bench-" + std::to_string(id),
                                                     engine::DDLObject::kSaveDataNullParent);
        record->setId(id);
        m_Records[id] = record;
        return record;
    }
    int32_t getRegularPromotionId() const override { return m_RegularId; }
    void setRegularPromotionId(int32_t id) override { m_RegularId = id; }
    uint32_t getRegularStartSts() const override { return m_RegularStart; }
    void setRegularStartSts(uint32_t sts) override { m_RegularStart = sts; }

    std::shared_ptr<gpu2d::events::EventDispatcher> m_Dispatcher =
        std::make_shared<gpu2d::events::EventDispatcher>();
    std::map<int32_t, std::shared_ptr<io2::PromotionSaveData>> m_Records;
    int32_t m_RegularId = 0;
    uint32_t m_RegularStart = 0;
};

// Wraps one game variable reward in a list, the form a store item's m_Rewards takes. Callers that
// need the bare reward take element 0.
rt::Value promotionBenchRewards(int32_t value) {
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "currency";
    reward->setValue(value);
    auto list = rt::VectorObject::create(engine::RewardTag::kAlias);
    list->items().emplace_back(reward);
    return rt::Value(list);
}

// Sends the table through AMF bytes, rewinding between write and read. The class aliases must be
// registered by then for the typed objects to come back as their classes, and the managers' init
// calls come after this.
void promotionBenchLoad(const rt::ObjectPtr& table) {
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
}

void BM_CanDisplayPlayerPromotions(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    rt::Log::setLevel(rt::LogLevel::Warning);
    // Google Benchmark may call this function several times with growing iteration counts, and
    // each call creates records under the same names, so the setup starts from a reset registry.
    engine::DDLRegistry::reset();
    io2::Io2Global::init();
    managers::RegisterClassAliases::registerClassAliases();
    auto items = rt::VectorObject::create(managers::vo::StoreItemVO::kAlias);
    // The sort key rises with i, so the two running pairs, i = 18 and 19, have the highest keys
    // among the paired items.
    for (int i = 0; i < kPromotionBenchPaired + kPromotionBenchRegular; ++i) {
        auto item = std::make_shared<managers::vo::StoreItemVO>();
        item->id = 5000 + i;
        item->name = "promotion_" + std::to_string(i);
        item->m_IsPromotion = true;
        item->m_IsRegularPromotion = i >= kPromotionBenchPaired;
        item->m_PrioritySortKey = i;
        item->m_PromotionAvailableTimeHours = 24;
        item->m_Rewards = promotionBenchRewards(i + 1);
        items->items().emplace_back(item);
    }
    auto table = rt::Object::create();
    table->set("StoreManager.s_Tabs", rt::Value(rt::VectorObject::create(managers::vo::StoreTabVO::kAlias)));
    table->set("StoreManager.s_Items", rt::Value(items));
    promotionBenchLoad(table);
    managers::StoreManager::reset();
    managers::StoreManager::init();
    managers::TimeManager::setServerTime(kPromotionBenchNow);
    auto player = std::make_shared<PromotionBenchPlayer>();
    // Records 5000 to 5017 get a start of 1100000, later than the server time of 1000000. Records
    // 5018 and 5019 get that stamp as their expiry instead, so they are still running.
    for (int i = 0; i < kPromotionBenchPaired; ++i) {
        auto record = player->addPromotionSaveData(5000 + i);
        if (i < kPromotionBenchPaired - 2)
            record->setEligibleStartingSts(kPromotionBenchNow + 100000);
        else
            record->setExpiredSts(kPromotionBenchNow + 100000);
    }
    // Picks item 5020, the first regular one, and starts it at the current server time, so its 24
    // hours have just begun.
    player->m_RegularId = 5000 + kPromotionBenchPaired;
    player->m_RegularStart = kPromotionBenchNow;
    // The former player is kept so that it can be put back after the loop.
    const auto previous = managers::EventPlayer::install(player);
    // Comes last in the setup, once the store items, the server time and the player are in place.
    managers::PromotionManager::reset();
    managers::PromotionManager::onGameLoadComplete();
    for (auto _ : state)
        benchmark::DoNotOptimize(managers::PromotionManager::canDisplayPlayerPromotions());
    // The managers are reset while this player is still installed; then the former player returns
    // and the loaded table is dropped, so the next benchmark does not inherit this state.
    managers::PromotionManager::reset();
    managers::StoreManager::reset();
    managers::EventPlayer::install(previous);
    managers::GlobalDataManager::reset();
}
BENCHMARK(BM_CanDisplayPlayerPromotions);

class DailyBonusBenchPlayer final : public managers::EventPlayer {
public:
    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override { return nullptr; }
    // Level 12 falls into the second reward band, 10 to 24.
    int32_t level() const override { return 12; }
};

void BM_DailyBonusReward(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    managers::RegisterClassAliases::registerClassAliases();
    auto days = rt::VectorObject::create(managers::vo::DailyBonusVO::kAlias);
    auto bonusItems = rt::VectorObject::create(managers::vo::DailyBonusItemVO::kAlias);
    // A day finds its item by id: day 3 has m_ItemId 4, which matches the item made in the same
    // pass.
    for (int day = 0; day < 7; ++day) {
        auto bonus = std::make_shared<managers::vo::DailyBonusVO>();
        bonus->day = day;
        bonus->m_ItemId = day + 1;
        bonus->m_ItemName = day == 3 ? "crystals" : "lunar";
        days->items().emplace_back(bonus);
        auto item = std::make_shared<managers::vo::DailyBonusItemVO>();
        item->id = day + 1;
        // The minimum levels, maximum levels and reward bands are parallel lists: index 1 means
        // levels 10 to 24 and the second entry of m_Rewards. The bands join without a gap or an
        // overlap.
        item->m_MinLevels = rt::Value(rt::VectorInt::create({1, 10, 25}));
        item->m_MaxLevels = rt::Value(rt::VectorInt::create({9, 24, 200}));
        auto bands = rt::VectorObject::create(managers::vo::DailyBonusItemRewardsVO::kAlias);
        for (int band = 0; band < 3; ++band) {
            auto rewards = std::make_shared<managers::vo::DailyBonusItemRewardsVO>();
            auto list = rt::VectorObject::create(engine::RewardTag::kAlias);
            // The reward values tell band and position apart: band 1 holds 100, 101 and 102. The
            // helper returns a list of one, so its single element is taken out before it is added
            // here.
            for (int k = 0; k < 3; ++k)
                list->items().emplace_back(
                    promotionBenchRewards(100 * band + k).as<rt::VectorObject>()->items()[0]);
            rewards->m_RewardsPerLevel = rt::Value(list);
            bands->items().emplace_back(rewards);
        }
        item->m_Rewards = rt::Value(bands);
        bonusItems->items().emplace_back(item);
    }
    auto table = rt::Object::create();
    table->set(managers::DailyBonusManager::kDataKeyDailyBonuses, rt::Value(days));
    table->set(managers::DailyBonusManager::kDataKeyDailyBonusItems, rt::Value(bonusItems));
    promotionBenchLoad(table);
    // Clears what an earlier run left before init, which follows the loading of the new table.
    managers::DailyBonusManager::reset();
    managers::DailyBonusManager::init();
    const auto previous = managers::EventPlayer::install(std::make_shared<DailyBonusBenchPlayer>());
    // Starts at 0 and grows by one per iteration, so successive calls ask for different days
    // instead of repeating one.
    int32_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(managers::DailyBonusManager::getDailyBonusReward(0, count++));
    managers::EventPlayer::install(previous);
    managers::DailyBonusManager::reset();
    managers::GlobalDataManager::reset();
}
BENCHMARK(BM_DailyBonusReward);

} // namespace

BENCHMARK_MAIN();
