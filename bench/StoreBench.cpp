// The store's two hot paths: the first evaluation of 300 listed items (a
// third without conditions, a third whose level condition holds, a third
// locked and listened for), and checking then paying a price of three costs
// (lunar, star gems, dust).
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/StoreTabItemVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/StoreItemSaveData.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::vo::CostVO;
using managers::StoreManager;

// A multiple of three, so that the remainders used below split the items into equal groups of 100.
constexpr int32_t kStoreBenchItems = 300;

// A player kept in memory: level 20, balances that never go down, and store records held in a map.
// It adds up what is paid and the XP gained so that the benchmarks can read both.
class StoreBenchPlayer final : public managers::EventPlayer {
public:
    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override { return m_Dispatcher; }
    int32_t level() const override { return 20; }
    // Type 0 reads as -1 and all other types as a billion. Nothing lowers these figures, so a
    // price that can be paid once can be paid in every iteration.
    int32_t getCurrencyByCostType(uint32_t type) const override { return type == 0 ? -1 : 1000000000; }
    int32_t getGameVarByCostType(uint32_t type) const override { return getCurrencyByCostType(type); }
    // Adds the amount to a running total and leaves the balances alone.
    int32_t adjustGameVarByCostType(uint32_t, int32_t amount, std::string_view, const rt::Value&) override {
        m_Paid += amount;
        return 0;
    }
    void incXP(int32_t amount, std::string_view) override { m_Xp += amount; }
    // Returns null for an item without a record and never makes one; addStoreItemData is the
    // method that does.
    std::shared_ptr<io2::StoreItemSaveData> getStoreItemData(int32_t id) const override {
        const auto found = m_Records.find(id);
        return found == m_Records.end() ? nullptr : found->second;
    }
    std::shared_ptr<io2::StoreItemSaveData> addStoreItemData(int32_t id) override {
        // Indexing the map inserts a null pointer for a new id, which is then filled in. A record
        // that already exists is returned as it is, with its state kept.
        auto& record = m_Records[id];
        if (!record) {
            record = io2::StoreItemSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
            record->setStoreItemId(id);
            record->setState(0);
        }
        return record;
    }

    std::shared_ptr<gpu2d::events::EventDispatcher> m_Dispatcher =
        std::make_shared<gpu2d::events::EventDispatcher>();
    // Open to the benchmark, which sets the state of each record back between rounds.
    std::map<int32_t, std::shared_ptr<io2::StoreItemSaveData>> m_Records;
    // 64 bits wide, because 32-bit amounts are added over a very large number of iterations.
    int64_t m_Paid = 0;
    int64_t m_Xp = 0;
};

// Wraps a single player-level condition in a typed vector. Against the bench player's level of 20,
// a level of 10 holds and a level of 30 does not.
rt::Value storeBenchLevel(double level) {
    auto vector = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
    auto condition = std::make_shared<managers::vo::GameConditionVO>();
    condition->m_Type = managers::EventManager::kConditionPlayerLevel;
    condition->m_Count = level;
    vector->items().emplace_back(condition);
    return rt::Value(vector);
}

// Builds the macro table as an array of two tags with ids 1 and 2. Each tag's valArr is an outer
// array holding one row of doubles, so a further row would be another push to rows.
rt::Value storeBenchMacros() {
    auto macros = rt::Array::create();
    int32_t id = 1;
    for (const char* name : {"xpPerLunarSpent", "xpPerStargem"}) {
        auto tag = std::make_shared<game::MacroValVO>();
        tag->id = id++;
        tag->name = name;
        auto rows = rt::Array::create();
        rows->push(rt::Value(rt::Vector<double>::create({0.1, 1})));
        tag->valArr = rt::Value(rows);
        macros->push(rt::Value(tag));
    }
    return rt::Value(macros);
}

// A catalogue of 300 items in three tabs, on a player of level 20.
struct StoreBenchWorld {
    // The order matters: the global data table is read first, then each manager's entries are put
    // in before that manager's init. The player is installed after the store is set up and before
    // the load is reported complete. The member initialisers have already run by then, so player
    // exists.
    StoreBenchWorld() {
        rt::Log::setConsoleOutput(false);
        managers::bindEngineServices();
        io2::Io2Global::init();
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(rt::Object::create()));
        // Writing leaves the position at the end of the bytes, so it goes back to 0 before the
        // table is read. The table itself is an empty object, which the setData calls below fill.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::GlobalDataManager::setData(game::Macro::kDataKey, storeBenchMacros());
        game::Macro::init();
        auto items = rt::VectorObject::create(managers::vo::StoreItemVO::kAlias);
        auto tabs = rt::VectorObject::create(managers::vo::StoreTabVO::kAlias);
        // Tab ids run from 1 to 3 while their places in the vector run from 0 to 2, so the tab at
        // index i % 3 has the id i % 3 + 1.
        for (int32_t tabId = 1; tabId <= 3; ++tabId) {
            auto tab = std::make_shared<managers::vo::StoreTabVO>();
            tab->id = tabId;
            tab->m_StoreType = StoreManager::kStoreTypeMain;
            tab->m_Items = rt::Value(rt::VectorObject::create("com.vexmoor.game.vo.StoreTabItemVO"));
            tabs->items().emplace_back(tab);
        }
        for (int32_t i = 0; i < kStoreBenchItems; ++i) {
            auto item = std::make_shared<managers::vo::StoreItemVO>();
            // Ids run from 1000 to 1299, well apart from the tab ids.
            item->id = 1000 + i;
            auto reward = std::make_shared<engine::RewardTag>();
            reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
            reward->m_GameVar = "dust";
            reward->setValue(10);
            auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
            rewards->items().emplace_back(reward);
            item->m_Rewards = rt::Value(rewards);
            // Remainder 0 leaves the item without conditions, 1 asks for level 10 and 2 for level
            // 30. For i = 4 the item is 1004, its remainder is 1, and it gets the level 10
            // condition, which a player of level 20 meets.
            if (i % 3 == 1)
                item->m_Conditions = storeBenchLevel(10);
            else if (i % 3 == 2)
                item->m_Conditions = storeBenchLevel(30);
            items->items().emplace_back(item);
            auto entry = std::make_shared<game::vo::StoreTabItemVO>();
            entry->m_Type = game::vo::StoreTabItemVO::kTypeStoreItem;
            entry->m_Id = item->id;
            // The same remainder picks the tab, so each tab holds one kind: tab 1 the 100 items
            // without conditions, tab 2 those for level 10, tab 3 those for level 30. Item 1004
            // lands in tab 2.
            tabs->items()[static_cast<size_t>(i % 3)]
                .as<managers::vo::StoreTabVO>()
                ->m_Items.as<rt::VectorObject>()
                ->items()
                .emplace_back(entry);
        }
        managers::GlobalDataManager::setData("StoreManager.s_Tabs", rt::Value(tabs));
        managers::GlobalDataManager::setData("StoreManager.s_Items", rt::Value(items));
        // Each benchmark run builds a world of its own in the same process, so the store starts
        // from a reset before it takes in the new tabs and items.
        StoreManager::reset();
        StoreManager::init();
        // The player that was installed before is kept, and the destructor puts it back.
        previous = managers::EventPlayer::install(player);
        managers::EventManager::onGameLoadComplete();
    }
    // The two managers are reset while the bench player is still installed. Only then does the
    // previous player return and the global data go. The members are destroyed after this body, so
    // player stays alive throughout.
    ~StoreBenchWorld() {
        managers::EventManager::reset();
        StoreManager::reset();
        managers::EventPlayer::install(previous);
        managers::GlobalDataManager::reset();
    }

    std::shared_ptr<StoreBenchPlayer> player = std::make_shared<StoreBenchPlayer>();
    std::shared_ptr<managers::EventPlayer> previous;
};

// Times updateStoreItems over the whole catalogue. The two loops that set the states back run
// inside the timed loop, so the figure includes them.
void BM_UpdateStoreItems(benchmark::State& state) {
    StoreBenchWorld world;
    const auto items = StoreManager::items();
    for (auto _ : state) {
        // Every round is a first evaluation: the saved records (made by the
        // first round, as a loaded player's) and the items at status 0.
        for (const auto& [id, record] : world.player->m_Records)
            record->setState(StoreManager::kStatusNone);
        for (const auto& item : items)
            item->m_ProgressStatus = StoreManager::kStatusNone;
        StoreManager::updateStoreItems();
    }
    // Read once, after the last round, so it shows the outcome of one evaluation and not a sum
    // over the rounds.
    state.counters["unseen"] = StoreManager::getMainStoreItemsUnlockedAndUnseenCount();
}
BENCHMARK(BM_UpdateStoreItems)->Unit(benchmark::kMicrosecond);

// Checks a list of three costs and pays it if the check passes. The player's balances stay the
// same, so each iteration does the same work.
void BM_HasCostsPayCosts(benchmark::State& state) {
    StoreBenchWorld world;
    const StoreManager::CostList costs = {std::make_shared<CostVO>(CostVO::kCostTypeCurrency, 1500, -1),
                                          std::make_shared<CostVO>(CostVO::kCostTypeCurrency2, 20, -1),
                                          std::make_shared<CostVO>(CostVO::kCostTypeDust, 30, -1)};
    const rt::Value sourceInfo = rt::Value::null();
    for (auto _ : state) {
        if (StoreManager::hasCosts(costs))
            StoreManager::payCosts(costs, "store purchase", sourceInfo);
    }
    // Uses the total paid after the loop, so that the payments have a visible result.
    benchmark::DoNotOptimize(world.player->m_Paid);
    // A sum over all iterations of the run, so it grows with the iteration count and is not the XP
    // of one purchase.
    state.counters["xp"] = static_cast<double>(world.player->m_Xp);
}
BENCHMARK(BM_HasCostsPayCosts)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
