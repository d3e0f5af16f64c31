// The store over the bundled tiles, loot and tuning, with catalogues of the
// test's own and a main player whose wallet, tiles and records the test sets.

#ifdef VEX_HAVE_STANDIN

#include "managers/store/StoreManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/StoreTabItemVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/DDLRegistry.h"
#include "managers/DataTableFixture.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/StoreItemSaveData.h"
#include "managers/events/EventManager.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/events/vo/GameConditionVectorVO.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/LootServices.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/store/vo/CostVectorVO.h"
#include "managers/store/vo/StoreItemDiscountVO.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"
#include "support/FakeEventPlayer.h"
#include "managers/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::RewardTag;
using engine::vo::CostVO;
using managers::EventManager;
using managers::StoreManager;
using managers::vo::StoreItemVO;
using managers::vo::StoreTabVO;

// Bundled tiles: 6 crystal rock, 11 moon lamp, 306 habitat (no tile groups).
constexpr int32_t kStoreTestRock = 6;
constexpr int32_t kStoreTestLamp = 11;
constexpr int32_t kStoreTestHabitat = 306;

// A wallet by cost type, records kept here, payments and experience recorded.
class StoreTestPlayer final : public vex::test::FakeEventPlayer {
public:
    // Starts from the list the base class returns and lowers the fuel entries, clamped at zero so
    // that a perk larger than the price makes it free and never negative. With a reduction of 3,
    // fuel prices of 2, 4 and 5 become 0, 1 and 2; other cost types pass through as they came.
    std::vector<CostPtr> getPerkAdjustedCosts(const std::vector<CostPtr>& costs) const override {
        auto copies = EventPlayer::getPerkAdjustedCosts(costs);
        for (auto& cost : copies) {
            if (cost->m_Type == CostVO::kCostTypeFuel)
                cost->setValue(std::max(0.0, cost->value() - m_FuelReduction));
        }
        // The reduction is written into the objects of this returned list. The affordability test
        // relies on them being separate from the caller's, since it reads the original price again
        // after a check.
        return copies;
    }
    // A type the wallet does not hold answers -1, which differs from an empty balance of 0: a
    // price of 0 in such a type can still pass a check, while a price of 1 cannot.
    int32_t getCurrencyByCostType(uint32_t type) const override {
        const auto found = m_Wallet.find(type);
        return found == m_Wallet.end() ? -1 : found->second;
    }
    int32_t getGameVarByCostType(uint32_t type) const override { return getCurrencyByCostType(type); }
    // Notes each call as "type:amount:reason" before touching the wallet, so m_Paid keeps the
    // order of payment, and a deduction shows as a negative amount. A type without a wallet entry
    // is still noted but gains no entry. The source info goes into a list parallel to m_Paid, so
    // equal indexes belong to the same payment.
    int32_t adjustGameVarByCostType(uint32_t type, int32_t amount, std::string_view reason,
                                    const rt::Value& sourceInfo) override {
        m_Paid.push_back(std::to_string(type) + ":" + std::to_string(amount) + ":" + std::string(reason));
        m_SourceInfos.push_back(sourceInfo);
        if (m_Wallet.count(type))
            m_Wallet[type] += amount;
        // The new balance is not reported here; tests read m_Wallet instead.
        return 0;
    }
    // Kept as "amount:reason" in call order, so a test can tell both how much experience was
    // granted and how many separate grants were made.
    void incXP(int32_t amount, std::string_view reason) override {
        m_Xp.push_back(std::to_string(amount) + ":" + std::string(reason));
    }
    // Answers with whatever the test placed in m_UpgradeCosts, whatever is asked, and keeps the
    // last question as "type:level". That lets a test check which level the store asked about,
    // apart from the price it got back.
    std::optional<std::vector<CostPtr>> getCostsForBuildingsToUpgrade(std::string_view type,
                                                                      int32_t level) const override {
        m_UpgradeAsked = std::string(type) + ":" + std::to_string(level);
        return m_UpgradeCosts;
    }
    // The answer ignores the building and level, so one flag switches it for all upgrades at once.
    bool hasBuildingUpgradeAlready(std::string_view, int32_t, bool) const override { return m_HasUpgrade; }
    // A lookup that gives null for an unknown id and creates nothing. Tests depend on this to tell
    // an item that was never recorded from one whose record holds state 0.
    std::shared_ptr<io2::StoreItemSaveData> getStoreItemData(int32_t id) const override {
        const auto found = m_Records.find(id);
        return found == m_Records.end() ? nullptr : found->second;
    }
    // Calling this twice for one id returns the same record, so a state already set is not wiped.
    // A new record starts with its id and state 0, and lands in m_Records, where tests count the
    // entries.
    std::shared_ptr<io2::StoreItemSaveData> addStoreItemData(int32_t id) override {
        if (auto existing = getStoreItemData(id))
            return existing;
        // Created with the null parent, so the record stands alone here and the map is what holds
        // it.
        auto record = io2::StoreItemSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
        record->setStoreItemId(id);
        record->setState(0);
        m_Records[id] = record;
        return record;
    }

    std::map<uint32_t, int32_t> m_Wallet;
    // Taken off each fuel price by getPerkAdjustedCosts; zero leaves prices as they are.
    int32_t m_FuelReduction = 0;
    std::vector<std::string> m_Paid;
    std::vector<rt::Value> m_SourceInfos;
    std::vector<std::string> m_Xp;
    // Empty until a test sets it, which stands for a player with no upgrade prices to offer; this
    // is distinct from an empty list of costs.
    std::optional<std::vector<CostPtr>> m_UpgradeCosts;
    // Mutable because the const price query above has to note what it was asked.
    mutable std::string m_UpgradeAsked;
    bool m_HasUpgrade = false;
    std::map<int32_t, std::shared_ptr<io2::StoreItemSaveData>> m_Records;
};

// Fixes the tank at 2 of 20, which leaves room for 18. The fill price test computes its expected
// amount from these two numbers.
class StoreTestLootServices final : public managers::LootServices {
public:
    double getMaxFuel() override { return 20; }
    int32_t getFuelInt() override { return 2; }
};

// Builds the typed vector that an item's cost fields hold. Order and duplicates are kept, which
// matters to tests that look at the first cost or at two costs of the same type. The amounts are
// doubles, so a fractional price such as 7.9 can be given.
rt::Value storeTestCosts(std::vector<std::pair<uint32_t, double>> costs) {
    auto vector = rt::VectorObject::create(CostVO::kAlias);
    for (const auto& [type, value] : costs) {
        auto cost = std::make_shared<CostVO>(type, 0, -1);
        cost->setValue(value);
        vector->items().emplace_back(cost);
    }
    return rt::Value(vector);
}

// Pairs a condition type with the count it needs, in the order given. The result has the same
// shape for an item's own conditions, for a discount and for a tier, so each of them can share
// this helper.
rt::Value storeTestConditions(std::vector<std::pair<std::string_view, double>> conditions) {
    auto vector = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
    for (const auto& [type, count] : conditions) {
        auto condition = std::make_shared<managers::vo::GameConditionVO>();
        condition->m_Type = type;
        condition->m_Count = count;
        vector->items().emplace_back(condition);
    }
    return rt::Value(vector);
}

// One condition on the player's level, the simplest gate a test can open or close by changing
// m_Player->m_Level.
rt::Value storeTestLevel(double level) {
    return storeTestConditions({{EventManager::kConditionPlayerLevel, level}});
}

// Which arguments matter depends on the type: a tile or loot reward is named by its id, a game
// variable or fill by gameVar together with value, and a building upgrade uses value as its target
// level. The rest stay at their defaults.
std::shared_ptr<RewardTag> storeTestReward(int32_t type, int32_t id = 0, int32_t value = 1,
                                           std::string_view gameVar = {}) {
    auto reward = std::make_shared<RewardTag>();
    reward->m_Type = type;
    reward->setId(id);
    reward->setValue(value);
    reward->m_GameVar = gameVar;
    return reward;
}

// A null reward gives an item with an empty reward list, which the consistency test uses to
// provoke its log line. Without costs, m_Costs is left as the item was constructed, not set to an
// empty vector.
std::shared_ptr<StoreItemVO> storeTestItem(int32_t id, std::shared_ptr<RewardTag> reward,
                                           std::vector<std::pair<uint32_t, double>> costs = {}) {
    auto item = std::make_shared<StoreItemVO>();
    item->id = id;
    item->name = "store_test_item_" + std::to_string(id);
    auto rewards = rt::VectorObject::create(RewardTag::kAlias);
    if (reward)
        rewards->items().emplace_back(reward);
    item->m_Rewards = rt::Value(rewards);
    if (!costs.empty())
        item->m_Costs = storeTestCosts(std::move(costs));
    return item;
}

// An item that sells one tile. The store can then relate the price, the conditions and the limit
// to how many of that tile the player owns.
std::shared_ptr<StoreItemVO> storeTestTileItem(int32_t id, int32_t tile,
                                               std::vector<std::pair<uint32_t, double>> costs) {
    return storeTestItem(id, storeTestReward(RewardTag::kRewardTypeTile, tile), std::move(costs));
}

// Entries are pairs of type and id. Type 2 lists a store item and type 1 a sub-tab, so {2, 5}
// means item 5 and {1, 3} means tab 3. An id that matches nothing is accepted here, and some tests
// pass one on purpose.
std::shared_ptr<StoreTabVO> storeTestTab(int32_t id, std::vector<std::pair<int32_t, int32_t>> entries,
                                         std::string_view uiLink = "tab",
                                         std::string_view storeType = "Main") {
    auto tab = std::make_shared<StoreTabVO>();
    tab->id = id;
    tab->name = "store_test_tab_" + std::to_string(id);
    tab->m_UiLink = uiLink;
    tab->m_StoreType = storeType;
    auto items = rt::VectorObject::create("com.vexmoor.game.vo.StoreTabItemVO");
    for (const auto& [type, entryId] : entries) {
        auto entry = std::make_shared<game::vo::StoreTabItemVO>();
        entry->m_Type = type;
        entry->m_Id = entryId;
        items->items().emplace_back(entry);
    }
    tab->m_Items = rt::Value(items);
    return tab;
}

// Lists every item, in order, in one main tab.
std::vector<std::shared_ptr<StoreTabVO>>
storeTestOneTab(const std::vector<std::shared_ptr<StoreItemVO>>& items) {
    // Entries follow the order of the items, so the tab's order is the order the test wrote.
    std::vector<std::pair<int32_t, int32_t>> entries;
    for (const auto& item : items)
        entries.emplace_back(game::vo::StoreTabItemVO::kTypeStoreItem, item->id);
    return {storeTestTab(1, entries)};
}

// Lives outside the test because storeTestOnVip is a plain function and cannot capture a local.
// The test sets it to zero itself before registering.
int32_t s_StoreTestVipEvents = 0;
void storeTestOnVip(gpu2d::events::Event&) {
    ++s_StoreTestVipEvents;
}

// Gives each test a fresh set of definitions, a store loaded from the bundled content, and a
// replaceable player. A test either uses that catalogue as it stands or swaps in its own with
// loadStore or loadItems; behaviour is then steered through m_Player. Since the managers keep
// static state, SetUp and TearDown both reset them, so that neither leftovers from an earlier test
// nor this test's data leak across.
class StoreManagerTest : public vex::test::DataTableTest {
protected:
    // The order matters: old registrations and definitions go first, then the data classes are
    // registered, the content table is loaded, and the start-up steps build the managers from it.
    // The resets come before the steps, because a later reset would throw away what the steps have
    // just loaded.
    void SetUp() override {
        DataTableTest::SetUp();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        engine::Defs::current().reset();
        EventManager::reset();
        StoreManager::reset();
        managers::LootManager::reset();
        vex::test::loadContentTable();
        managers::DefsStartupSteps::prepare();
        for (const auto& step : managers::DefsStartupSteps::steps())
            step.init();
        // The player and the loot services go in after the start-up steps. The install calls hand
        // back what was there before, which is kept for TearDown.
        m_Player = std::make_shared<StoreTestPlayer>();
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
        m_PreviousLoot = managers::LootServices::install(std::make_shared<StoreTestLootServices>());
    }
    void TearDown() override {
        // The VIP test installs a lambda that refers to its own local counter. It is dropped
        // first, so nothing can call it once that local is gone.
        StoreManager::s_OpenVipPromotionDialog = nullptr;
        StoreManager::reset();
        EventManager::reset();
        managers::LootManager::reset();
        // Both services go back to what SetUp found, so a later test of another fixture does not
        // meet this wallet or this fuel tank.
        managers::LootServices::install(m_PreviousLoot);
        managers::EventPlayer::install(m_PreviousPlayer);
        engine::Defs::current().reset();
        engine::DDLRegistry::reset();
        // The start-up steps also started managers the definitions do not hold.
        vex::test::resetStartupStepManagers();
        DataTableTest::TearDown();
    }

    // Replaces the catalogue: the two lists are put where StoreManager::init reads them, then the
    // manager is reset and started again. Setting the data alone would change nothing, as the
    // manager would keep the catalogue it had. The lists hold the caller's own pointers, which is
    // why tests can compare results by identity and still edit an item after loading.
    static void loadStore(const std::vector<std::shared_ptr<StoreTabVO>>& tabs,
                          const std::vector<std::shared_ptr<StoreItemVO>>& items) {
        auto tabList = rt::VectorObject::create(StoreTabVO::kAlias);
        for (const auto& tab : tabs)
            tabList->items().emplace_back(tab);
        auto itemList = rt::VectorObject::create(StoreItemVO::kAlias);
        for (const auto& item : items)
            itemList->items().emplace_back(item);
        managers::GlobalDataManager::setData("StoreManager.s_Tabs", rt::Value(tabList));
        managers::GlobalDataManager::setData("StoreManager.s_Items", rt::Value(itemList));
        StoreManager::reset();
        StoreManager::init();
    }
    // The short road for tests that do not care about tabs: all items are listed in one main tab,
    // in the given order.
    static void loadItems(const std::vector<std::shared_ptr<StoreItemVO>>& items) {
        loadStore(storeTestOneTab(items), items);
    }

    // Turns a price into text such as "1:500,2:10", so one comparison covers types, amounts and
    // order, and a failure prints something readable. Amounts are cut to whole numbers, so 7.9
    // reads as 7; an empty list gives an empty string.
    static std::string costsText(const StoreManager::CostList& costs) {
        std::string text;
        for (const auto& cost : costs)
            text += (text.empty() ? "" : ",") + std::to_string(cost->m_Type) + ":" +
                    std::to_string(static_cast<int>(cost->value()));
        return text;
    }

    // Sets the count outright and does not add to it, so a test can also move it downwards.
    void ownTiles(int32_t tile, int32_t count) { m_Player->m_TileCounts[tile] = count; }

    std::shared_ptr<StoreTestPlayer> m_Player;
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;
    std::shared_ptr<managers::LootServices> m_PreviousLoot;
};

// ---- catalogue ----------------------------------------------------------------------------

TEST_F(StoreManagerTest, TheBundledCatalogueLoadsEveryListedItem) {
    EXPECT_TRUE(StoreManager::inited());
    // These messages are logged when a tab entry or a reward list does not hold up, so a count of
    // zero means the bundled data raised neither complaint.
    EXPECT_EQ(countLog("names nothing"), 0);
    EXPECT_EQ(countLog("has no rewards"), 0);
    for (const auto& tab : StoreManager::tabs()) {
        for (const auto& entry :
             engine::TagListFields::records<game::vo::StoreTabItemVO>(tab->m_Items, "", "")) {
            // An entry is either a store item or a sub-tab, and its id must be looked up in the
            // matching list; the same number may exist in both.
            if (entry->m_Type == game::vo::StoreTabItemVO::kTypeStoreItem)
                EXPECT_NE(StoreManager::getItemById(entry->m_Id), nullptr) << entry->m_Id;
            else
                EXPECT_NE(StoreManager::getStoreTabByID(entry->m_Id), nullptr) << entry->m_Id;
        }
    }
    EXPECT_EQ(StoreManager::challengeStoreId(), 9);
    ASSERT_NE(StoreManager::getItemById(101), nullptr);
    // The label groups thousands with a comma, so a price of 1500 is expected as "1,500".
    EXPECT_EQ(StoreManager::getItemById(101)->getStoreItemCost(), "1,500");
}

// Checks for sameness twice, by file name and by content. The name check alone would let through
// one picture stored under two names.
TEST_F(StoreManagerTest, EveryTabShowsAPictureOfItsOwn) {
    // The tab buttons show "storeTab$getFilename": no two tabs may look alike.
    std::map<std::string, std::string> tabByFile;
    // Keyed by the whole file content, so two entries collide exactly when their bytes are equal;
    // the value remembers which tab came first, for the failure message.
    std::map<std::vector<char>, std::string> tabByBytes;
    // Guards the loop below, which would pass without checking anything if there were no tabs.
    ASSERT_FALSE(StoreManager::tabs().empty());
    for (const auto& tab : StoreManager::tabs()) {
        const std::string file = tab->getFilename();
        ASSERT_FALSE(file.empty()) << tab->name;
        EXPECT_TRUE(tabByFile.emplace(file, tab->name).second) << tab->name << " shares " << file;
        std::ifstream stream(vex::test::bundledContentFolder() / "assets" / file, std::ios::binary);
        ASSERT_TRUE(stream) << tab->name << ": " << file << " is not in the content";
        std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        // A floor on the size, so that an empty or nearly empty file does not count as a picture.
        EXPECT_GT(bytes.size(), 500u) << file;
        const auto [at, added] = tabByBytes.emplace(bytes, tab->name);
        EXPECT_TRUE(added) << tab->name << " draws the picture of " << at->second;
    }
}

// Three kinds of item are compared: one without conditions is available once, one with a condition
// but no tile has an amount of 0 and no label, and a tile with a limit reports that limit. The
// label counts owned tiles against the limit, "1/3" for one of three, and turns empty when the
// player owns 4, which is past it.
TEST_F(StoreManagerTest, AvailabilityFollowsConditionsTilesAndLimit) {
    auto plain = storeTestItem(1, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 10, "dust"));
    auto gated = storeTestItem(2, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 10, "dust"));
    gated->m_Conditions = storeTestLevel(1);
    auto lamp = storeTestTileItem(3, kStoreTestLamp, {{1, 10}});
    lamp->m_Conditions = storeTestLevel(1);
    lamp->m_Limit = 3;
    loadItems({plain, gated, lamp});
    ownTiles(kStoreTestLamp, 1);
    EXPECT_EQ(plain->maximumAvailable(), 1);
    EXPECT_EQ(gated->maximumAvailable(), 0);
    EXPECT_EQ(gated->amountAvailable(), "");
    EXPECT_EQ(lamp->maximumAvailable(), 3);
    EXPECT_EQ(lamp->amountAvailable(), "1/3");
    ownTiles(kStoreTestLamp, 4);
    EXPECT_EQ(lamp->amountAvailable(), "");
}

// Two readers choose differently. getItemConditions goes by tiles owned: none gives the item's own
// conditions, 1 gives the first tier, and 5 runs past the two tiers and stays on the last.
// getMaximumConditions goes by level: at 5 the tier for level 2 is met, so the tier for level 8 is
// returned, and at 9, with both met, the last one remains the answer.
TEST_F(StoreManagerTest, PurchaseConditionsFollowTilesOwnedAndUnlockConditionsTheFirstOpenTier) {
    auto habitat = storeTestTileItem(1, kStoreTestHabitat, {{1, 100}});
    habitat->m_Conditions = storeTestLevel(1);
    auto tiers = rt::VectorObject::create(managers::vo::GameConditionVectorVO::kAlias);
    auto tierA = std::make_shared<managers::vo::GameConditionVectorVO>();
    tierA->m_Conditions = storeTestLevel(2);
    auto tierB = std::make_shared<managers::vo::GameConditionVectorVO>();
    tierB->m_Conditions = storeTestLevel(8);
    tiers->items().emplace_back(tierA);
    tiers->items().emplace_back(tierB);
    habitat->m_TieredConditions = rt::Value(tiers);
    loadItems({habitat});
    m_Player->m_Level = 5;
    // Comparing the objects behind the values checks that the very list was returned, which an
    // equal copy would not satisfy.
    EXPECT_EQ(StoreManager::getItemConditions(*habitat).asObject(), habitat->m_Conditions.asObject());
    ownTiles(kStoreTestHabitat, 1);
    EXPECT_EQ(StoreManager::getItemConditions(*habitat).asObject(), tierA->m_Conditions.asObject());
    EXPECT_EQ(habitat->getMaximumConditions().asObject(), tierB->m_Conditions.asObject());
    ownTiles(kStoreTestHabitat, 5);
    EXPECT_EQ(StoreManager::getItemConditions(*habitat).asObject(), tierB->m_Conditions.asObject());
    m_Player->m_Level = 9;
    EXPECT_EQ(habitat->getMaximumConditions().asObject(), tierB->m_Conditions.asObject());
}

// The label depends on the reward and on what the player owns as well as on the price. "- -"
// stands where nothing can be bought, "?" where the only cost is of type 12, and otherwise a
// number with grouped thousands is shown.
TEST_F(StoreManagerTest, PriceLabels) {
    auto unlimited = storeTestTileItem(1, kStoreTestRock, {{1, 1500}});
    unlimited->m_Limit = -1;
    auto noLimit = storeTestTileItem(2, kStoreTestLamp, {{1, 10}});
    auto dust =
        storeTestItem(3, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "currency"), {{12, 30}});
    auto dustThenGems = storeTestItem(4, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "currency"),
                                      {{12, 30}, {2, 1234567}});
    auto tokens = storeTestItem(5, storeTestReward(RewardTag::kRewardTypeLoot, 499), {{11, 40}});
    auto expansion = storeTestItem(9001, storeTestReward(RewardTag::kRewardTypeExpansion, 9001), {{1, 5000}});
    auto upgrade = storeTestItem(7, storeTestReward(RewardTag::kRewardTypeBuildingUpgrade, 0, 2), {{1, 900}});
    upgrade->firstReward()->m_BuildingType = "habitat";
    loadItems({unlimited, noLimit, dust, dustThenGems, tokens, expansion, upgrade});
    // Owning 99 rocks must not hide the price, because a limit of -1 means there is no upper
    // bound.
    ownTiles(kStoreTestRock, 99);
    EXPECT_EQ(unlimited->getStoreItemCost(), "1,500");
    EXPECT_EQ(noLimit->getStoreItemCost(), "- -");
    EXPECT_EQ(dust->getStoreItemCost(), "?");
    // With a type 12 cost in front of a star gem cost, the label shows the star gems, 1,234,567.
    // The cost type further down still reports 12, the first in the list, so label and type do not
    // describe the same cost here.
    EXPECT_EQ(dustThenGems->getStoreItemCost(), "1,234,567");
    EXPECT_EQ(tokens->getStoreItemCost(), "40");
    EXPECT_EQ(expansion->getStoreItemCost(), "5,000");
    // Once the player holds expansion 9001 there is nothing left to sell, so its label changes
    // from "5,000" to "- -".
    m_Player->m_Expansions = {9001};
    EXPECT_EQ(expansion->getStoreItemCost(), "- -");
    // The player's answer replaces the item's own price of 900, so the label reads "700".
    m_Player->m_UpgradeCosts = std::vector<StoreManager::CostPtr>{std::make_shared<CostVO>(1, 700, -1)};
    EXPECT_EQ(upgrade->getStoreItemCost(), "700");
    m_Player->m_HasUpgrade = true;
    EXPECT_EQ(upgrade->getStoreItemCost(), "- -");
    EXPECT_EQ(dustThenGems->getStoreItemCostType(), 12u);
    // The cast to void keeps an unused-result warning away; what counts is that the call throws.
    EXPECT_THROW(static_cast<void>(unlimited->toString()), rt::Error);
}

// The variant carries a test and a group, and the lookup by id refuses it, while the lookup by
// tile and the promotion list still return it. Code that needs an item for the current player must
// therefore not treat these lookups as interchangeable.
TEST_F(StoreManagerTest, AVariantOfAnotherGroupIsListedButNotFoundById) {
    auto base = storeTestTileItem(1, kStoreTestRock, {{1, 10}});
    auto variant = storeTestTileItem(2, kStoreTestLamp, {{1, 20}});
    variant->m_AbTestId = 7;
    variant->m_AbTestGroupId = 2;
    variant->m_IsPromotion = true;
    auto regular = storeTestItem(3, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 5, "dust"), {{2, 3}});
    // An item with both promotion flags belongs to the regular list only: it is expected by id
    // there, and is absent from getPromotionStoreItems.
    regular->m_IsPromotion = true;
    regular->m_IsRegularPromotion = true;
    loadItems({base, variant, regular});
    EXPECT_EQ(StoreManager::getItemById(1), base);
    EXPECT_EQ(StoreManager::getItemById(2), nullptr);
    EXPECT_EQ(StoreManager::getStoreItemFromTileId(kStoreTestLamp), variant);
    EXPECT_EQ(StoreManager::getStoreItemFromTileId(kStoreTestHabitat), nullptr);
    EXPECT_EQ(StoreManager::getPromotionStoreItems(), (std::vector<StoreManager::ItemPtr>{variant}));
    EXPECT_EQ(StoreManager::getRegularPromotionStoreItemIds(), (std::vector<int32_t>{3}));
}

// Three problems are planted: a parent promotion 77 that does not exist, an item without rewards,
// and a tab entry for item 55. Each must be logged once, and loading must still finish, as the
// lookups afterwards show.
TEST_F(StoreManagerTest, ConsistencyProblemsAreLoggedAtFinalising) {
    auto orphan = storeTestItem(1, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{1, 1}});
    orphan->m_ParentPromotionId = 77;
    auto empty = storeTestItem(2, nullptr, {{1, 1}});
    auto challengeA = storeTestTab(4, {}, "challenge store", "Challenge");
    auto challengeB = storeTestTab(3, {}, "challenge store", "Challenge");
    loadStore({storeTestTab(1, {{2, 1}, {2, 2}, {2, 55}}), challengeA, challengeB}, {orphan, empty});
    EXPECT_EQ(countLog("parentPromotion: 77((missing))"), 1);
    EXPECT_EQ(countLog("store item 2 (store_test_item_2) has no rewards"), 1);
    EXPECT_EQ(countLog("lists store item 55, which names nothing"), 1);
    // The challenge tabs are loaded as 4 and then 3 and the expected id is 3, so being listed
    // first does not decide it. Both tabs remain reachable by id.
    EXPECT_EQ(StoreManager::challengeStoreId(), 3);
    EXPECT_EQ(StoreManager::getStoreTabByID(4), challengeA);
    EXPECT_EQ(StoreManager::getStoreTabByID(5), nullptr);
}

// The search follows the tabs, not the item list. The unlisted dust item stands first in the item
// list yet is passed over, because no tab names it, and the item with 50 star gems comes first in
// the tabs but is not live, so the one with 100 is returned.
TEST_F(StoreManagerTest, SpecialItemsWalkTheTabsInOrder) {
    auto lunar = storeTestItem(1, storeTestReward(RewardTag::kRewardTypeFill, 0, 100, "currency"), {{2, 1}});
    auto deadGems = storeTestItem(2, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 50, "currency2"));
    deadGems->m_Live = false;
    auto gems = storeTestItem(3, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 100, "currency2"));
    auto dust = storeTestItem(4, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 100, "dust"), {{2, 1}});
    auto fuel = storeTestItem(5, storeTestReward(RewardTag::kRewardTypeFill, 0, 100, "fuel"));
    auto gift = storeTestItem(6, storeTestReward(RewardTag::kRewardTypeInstant, 0, 3), {{2, 20}});
    gift->firstReward()->m_InstantFunction = RewardTag::kActionInstantUpgradeGift;
    auto unlisted = storeTestItem(7, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{2, 1}});
    // Clears the bundled catalogue that SetUp loaded, so the next call really meets a store
    // without items and must answer null.
    StoreManager::reset();
    EXPECT_EQ(StoreManager::getBuyDustItem(), nullptr) << "not before the catalogue";
    loadStore({storeTestTab(1, {{2, 2}, {2, 1}}), storeTestTab(2, {{2, 3}, {2, 4}, {2, 5}, {2, 6}})},
              {unlisted, lunar, deadGems, gems, dust, fuel, gift});
    EXPECT_EQ(StoreManager::getBuyLunarItem(), lunar);
    EXPECT_EQ(StoreManager::getBuyStarGemsItem(), gems);
    EXPECT_EQ(StoreManager::getBuyDustItem(), dust);
    EXPECT_EQ(StoreManager::getBuyFuelRefillItem(), fuel);
    EXPECT_EQ(StoreManager::getBuyGiftUpgradeItem(), gift);
    // The gift item is withheld when this counter stands at 3, although the item itself has not
    // changed.
    m_Player->m_Counters["giftsUpgrade"] = 3;
    EXPECT_EQ(StoreManager::getBuyGiftUpgradeItem(), nullptr);
    // Back to 2 before the item is taken off sale, so that the counter no longer explains the null
    // and the live flag is what is tested.
    m_Player->m_Counters["giftsUpgrade"] = 2;
    gift->m_Live = false;
    EXPECT_EQ(StoreManager::getBuyGiftUpgradeItem(), nullptr);
}

// The search begins at the tab whose link is "eggs" and goes on into its sub-tabs. Sub-tab 99 does
// not exist and must be stepped over, and the egg in tab 4 is on sale but not below the egg tab,
// so it is not found.
TEST_F(StoreManagerTest, EggsAreFoundThroughTheEggTabsSubTabs) {
    // Bundled eggs: 700 flame and 701 flora of rarity 1, 502 flame and 707 flora of rarity 2.
    std::vector<std::shared_ptr<StoreItemVO>> eggs;
    for (const auto& [id, loot] :
         std::vector<std::pair<int32_t, int32_t>>{{1, 700}, {2, 701}, {3, 502}, {4, 707}})
        eggs.push_back(
            storeTestItem(id, storeTestReward(RewardTag::kRewardTypeLoot, loot), {{1, 100.0 * id}}));
    auto elsewhere = storeTestItem(5, storeTestReward(RewardTag::kRewardTypeLoot, 712), {{1, 1}});
    eggs.push_back(elsewhere);
    loadStore({storeTestTab(1, {{1, 2}, {1, 3}, {1, 99}}, "eggs"), storeTestTab(2, {{2, 1}, {2, 2}}),
               storeTestTab(3, {{2, 3}, {2, 4}}), storeTestTab(4, {{2, 5}})},
              eggs);
    // The arguments are rarity and then element, 1 for flame and 2 for flora: (1, 2) gives loot
    // 701, the second egg, and (2, 1) gives loot 502, the third.
    EXPECT_EQ(StoreManager::getStoreEggFromRarityAndElement(1, 2), eggs[1]);
    EXPECT_EQ(StoreManager::getStoreEggFromRarityAndElement(2, 1), eggs[2]);
    EXPECT_EQ(StoreManager::getStoreEggFromRarityAndElement(3, 1), nullptr);
}

// ---- prices ---------------------------------------------------------------------------------

TEST_F(StoreManagerTest, DiscountsPromotionsTiersUpgradesAndFills) {
    auto discounted =
        storeTestItem(1, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{1, 1000}});
    auto discounts = rt::VectorObject::create(managers::vo::StoreItemDiscountVO::kAlias);
    // At level 10 the discounts for levels 1 and 2 are open and the one for level 50 is not, so
    // the price falls from 1000 to 600 and neither stops at 800 nor reaches 400.
    for (const auto& [value, level] : std::vector<std::pair<double, double>>{{800, 1}, {600, 2}, {400, 50}}) {
        auto discount = std::make_shared<managers::vo::StoreItemDiscountVO>();
        discount->m_Costs = storeTestCosts({{1, value}});
        discount->m_Conditions = storeTestLevel(level);
        discounts->items().emplace_back(discount);
    }
    discounted->m_DiscountedCosts = rt::Value(discounts);
    auto promotion =
        storeTestItem(2, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{2, 25}});
    promotion->m_IsPromotion = true;
    // The promotion shares the same discounts, whose conditions are met just as well, and still
    // costs 25: a promotion keeps its own price.
    promotion->m_DiscountedCosts = discounted->m_DiscountedCosts;
    auto lamp = storeTestTileItem(3, kStoreTestLamp, {{1, 50}});
    auto tiers = rt::VectorObject::create(managers::vo::CostVectorVO::kAlias);
    // Tiers apply from the second tile on. Owning none costs the item's own 50, owning n takes
    // tier n, and beyond the last tier the price stays there, so 3 and 7 owned both cost 2000.
    for (double value : {500, 1000, 2000}) {
        auto tier = std::make_shared<managers::vo::CostVectorVO>();
        tier->m_Costs = storeTestCosts({{1, value}});
        tiers->items().emplace_back(tier);
    }
    lamp->m_TieredCosts = rt::Value(tiers);
    auto upgrade = storeTestItem(4, storeTestReward(RewardTag::kRewardTypeBuildingUpgrade, 0, 3), {{1, 9}});
    upgrade->firstReward()->m_BuildingType = "habitat";
    auto fill = storeTestItem(5, storeTestReward(RewardTag::kRewardTypeFill, 0, 50, "fuel"));
    loadItems({discounted, promotion, lamp, upgrade, fill});
    m_Player->m_Level = 10;
    EXPECT_EQ(costsText(discounted->getCosts()), "1:600");
    EXPECT_EQ(costsText(StoreManager::getItemCosts(*promotion)), "2:25");
    for (const auto& [owned, expected] : std::vector<std::pair<int32_t, std::string>>{
             {0, "1:50"}, {1, "1:500"}, {2, "1:1000"}, {3, "1:2000"}, {7, "1:2000"}}) {
        ownTiles(kStoreTestLamp, owned);
        EXPECT_EQ(costsText(lamp->getCosts()), expected) << owned;
    }
    m_Player->m_UpgradeCosts = std::vector<StoreManager::CostPtr>{std::make_shared<CostVO>(1, 4321, -1)};
    EXPECT_EQ(costsText(upgrade->getCosts()), "1:4321");
    // The reward names level 3 and the player is asked about level 2, one below the target, since
    // that is the level of the buildings to be upgraded.
    EXPECT_EQ(m_Player->m_UpgradeAsked, "habitat:2");
    // 50 % of the room: floor(20 x 0.5) = 10, within the 18 free.
    const int32_t gems = managers::LootManager::gameVarToStarGems("fuel", 10);
    // The fill item has no costs of its own; its price is worked out as star gems (type 2) for the
    // 10 units of fuel. Asking for the fill price of an item that is no fill gives an empty list.
    EXPECT_EQ(costsText(fill->getCosts()), "2:" + std::to_string(gems));
    EXPECT_EQ(costsText(StoreManager::getFillItemCosts(*discounted)), "");
}

// ---- checks and payment ---------------------------------------------------------------------

TEST_F(StoreManagerTest, EveryCostIsCheckedStarGemsToo) {
    // Fuel is held at 0 so that a fuel price passes only when the reduction removes it entirely: 2
    // - 3 is clamped to 0 and passes, 4 - 3 leaves 1 and fails. Type 7 is not in the wallet.
    m_Player->m_Wallet = {{1, 1000}, {2, 5}, {8, 0}, {12, 10}};
    m_Player->m_FuelReduction = 3;
    struct Case {
        std::vector<std::pair<uint32_t, double>> costs;
        bool affordable;
    };
    // The first two cases are the same price in either order. Both must fail, which shows that the
    // check neither stops at the first cost it can cover nor skips star gems.
    const std::vector<Case> cases = {
        {{{1, 500}, {2, 10}}, false}, // too few star gems beside lunar
        {{{2, 10}, {1, 500}}, false},
        {{{1, 500}, {2, 5}}, true},
        {{{2, 6}}, false},
        {{{2, 5}}, true},
        {{{8, 2}}, true}, // below the fuel reduction: free
        {{{8, 4}}, false},
        {{{12, 11}}, false},
        {{{7, 1}}, false}, // no game variable
        {{{7, 0}}, true},
        {{}, true}, // an empty price is free
    };
    for (const Case& test : cases) {
        const auto costs = StoreManager::costList(storeTestCosts(test.costs));
        EXPECT_EQ(StoreManager::hasCosts(costs, true, 0), test.affordable) << costsText(costs);
    }
    // The list is kept in a variable so that its value can be read again after the check, which
    // works with a reduced fuel price.
    const auto fuel = StoreManager::costList(storeTestCosts({{8, 2}}));
    StoreManager::hasCosts(fuel);
    EXPECT_EQ(fuel.front()->value(), 2) << "the caller's list is never changed";
    // 1500 needed and 1000 held leaves 500. For type 12 the same price answers 1 and not the gap
    // of 1490, so that result must not be read as an amount.
    EXPECT_EQ(StoreManager::getCostRemainingValueNeeded(CostVO(1, 1500, -1)), 500);
    EXPECT_EQ(StoreManager::getCostRemainingValueNeeded(CostVO(12, 1500, -1)), 1);
    // Two costs share type 2. The first one counts, cut from 7.9 to 7; the amounts are neither
    // added up nor is the later 3 used.
    EXPECT_EQ(
        StoreManager::getCostByType(StoreManager::costList(storeTestCosts({{1, 5}, {2, 7.9}, {2, 3}})), 2),
        7);
}

// Covers a list of costs paid at once and single costs paid one by one. Each deduction carries the
// reason given, and the experience is recorded under that same reason.
TEST_F(StoreManagerTest, PayingDeductsWithTheReasonAndGivesExperience) {
    m_Player->m_Wallet = {{1, 1000}, {2, 100}, {8, 10}, {12, 10}};
    m_Player->m_FuelReduction = 3;
    auto info = rt::Object::create();
    info->set("item_id", 7);
    m_Player->m_Level = 4;
    // Fuel is paid after the perk, 5 - 3 = 2. The cost of type 4 leads to no deduction at all, so
    // three payments are expected from four costs, in the order of the list.
    StoreManager::payCosts(StoreManager::costList(storeTestCosts({{12, 1}, {2, 10}, {8, 5}, {4, 2}})),
                           "store purchase", rt::Value(info));
    EXPECT_EQ(m_Player->m_Paid, (std::vector<std::string>{"12:-1:store purchase", "2:-10:store purchase",
                                                          "8:-2:store purchase"}));
    EXPECT_EQ(m_Player->m_SourceInfos.front().asObject(), info);
    // The whole list yields one grant of experience, not one for each cost.
    EXPECT_EQ(m_Player->m_Xp, (std::vector<std::string>{"19:store purchase"}));
    m_Player->m_Xp.clear();
    // The experience for star gems depends on the player's level, so the level set here must match
    // the 5 passed to the macro below.
    m_Player->m_Level = 5;
    StoreManager::payCost(CostVO(2, 10, -1), "speed up");
    const int32_t gemXp = static_cast<int32_t>(game::Macro::getXpForStargemsSpent(10, 5));
    const int32_t lunarXp = static_cast<int32_t>(game::Macro::getXpForLunarSpent(300));
    StoreManager::payCost(CostVO(1, 300, -1), "build");
    // Built from the macros so that the test follows the tuning data. An amount of zero is left
    // out, because no grant is expected for it.
    std::vector<std::string> expected;
    if (gemXp > 0)
        expected.push_back(std::to_string(gemXp) + ":speed up");
    if (lunarXp > 0)
        expected.push_back(std::to_string(lunarXp) + ":build");
    EXPECT_EQ(m_Player->m_Xp, expected);
    // Without this, tuning that gives nothing for star gems would leave the list empty of them and
    // the comparison above would prove little.
    EXPECT_GT(gemXp, 0);
    EXPECT_EQ(m_Player->m_Wallet[1], 700);
}

// The expected prices fit (base x minutes) raised to the exponent: 120 seconds at base 2 and
// exponent 1.5 give (2 x 2)^1.5 = 8. Half a minute is not lost, as 150 seconds cost 3, and the
// price does not fall below 1, even for 0 seconds or a base of 0.
TEST_F(StoreManagerTest, TheStarGemPriceOfTime) {
    struct Case {
        double base;
        double exponent;
        int32_t seconds;
        double gems;
    };
    for (const Case& test : std::vector<Case>{{1, 1, 60, 1},
                                              {2, 1.5, 120, 8},
                                              {2, 1.5, 0, 1},
                                              {1, 1, 150, 3},
                                              {3, 1, 600, 30},
                                              {0, 0, 600, 1}}) {
        // Each case starts from empty definitions, otherwise the macros of the case before would
        // still be there when the new ones are loaded.
        engine::Defs::current().reset();
        auto macros = rt::Array::create();
        int32_t macroId = 1;
        for (const auto& [name, value] : {std::pair{"speedUpCostStarGemBase", test.base},
                                          std::pair{"speedUpCostStarGemExponent", test.exponent}}) {
            auto tag = std::make_shared<game::MacroValVO>();
            tag->id = macroId++;
            tag->name = name;
            // A macro holds an array of rows, each a vector of numbers. One row with one number is
            // enough for a plain constant.
            auto rows = rt::Array::create();
            rows->push(rt::Value(rt::Vector<double>::create({value})));
            tag->valArr = rt::Value(rows);
            macros->push(rt::Value(tag));
        }
        // As with the store, the data has to be in place before init, which reads it from under
        // this key.
        managers::GlobalDataManager::setData(game::Macro::kDataKey, rt::Value(macros));
        game::Macro::init();
        const auto cost = StoreManager::timeToCost(test.seconds);
        EXPECT_EQ(cost->m_Type, CostVO::kCostTypeCurrency2);
        EXPECT_EQ(cost->value(), test.gems) << test.base << " " << test.exponent << " " << test.seconds;
        EXPECT_EQ(cost->itemID, -1);
    }
}

// ---- unlock statuses ------------------------------------------------------------------------

class StoreStatusTest : public StoreManagerTest {
protected:
    // The base SetUp has to run first, as it creates the player whose dispatcher is listened to
    // here. From then on the id of each changed item is collected in order, so a test can check
    // which statuses changed and also that none did.
    void SetUp() override {
        StoreManagerTest::SetUp();
        m_Player->m_Dispatcher->addEventListener(
            "kEventStoreItemStatusChange", [this](gpu2d::events::Event& event) {
                // The cast relies on this event being sent as a CustomEvent, the type that carries
                // the item id.
                m_Changes.push_back(static_cast<game::CustomEvent&>(event).id);
            });
    }
    // The level is changed before the event goes out, because listeners read it from the player
    // while handling the event.
    void levelChange(int32_t level) {
        m_Player->m_Level = level;
        game::CustomEvent event{"EVENT_PLAYER_LEVEL_CHANGE", rt::Value(-1)};
        m_Player->m_Dispatcher->dispatchEvent(event);
    }
    std::vector<int32_t> m_Changes;
};

// The first evaluation creates records for listed items alone: 1 becomes unlocked but unseen, 2 is
// marked as not live, and 3, which no tab lists, gets no record. Each of the two first statuses
// also counts as a change and is announced.
TEST_F(StoreStatusTest, FirstEvaluationNotLiveAndUnchangedStatuses) {
    auto plain = storeTestItem(1, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{1, 1}});
    auto hidden = storeTestItem(2, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{1, 1}});
    hidden->m_Live = false;
    auto unlisted = storeTestItem(3, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{1, 1}});
    loadStore(storeTestOneTab({plain, hidden}), {plain, hidden, unlisted});
    StoreManager::onGameLoadComplete();
    EXPECT_EQ(StoreManager::getStatus(1), StoreManager::kStatusUnlockedButUnseen);
    EXPECT_EQ(StoreManager::getStatus(2), StoreManager::kStatusNotLive);
    EXPECT_EQ(m_Player->m_Records.count(3), 0u);
    EXPECT_EQ(m_Changes, (std::vector<int32_t>{1, 2}));
    // Kept to prove that setting a status the item already has writes nothing: the bits must be
    // the same afterwards, and no event may follow.
    const auto modified = m_Player->m_Records[1]->modifiedBits();
    StoreManager::forceSetStoreItemStatus(1, StoreManager::kStatusUnlockedButUnseen);
    StoreManager::updateStoreItemStatus(2);
    // Item 3 has no record, so forcing a status on it is expected to raise no event.
    StoreManager::forceSetStoreItemStatus(3, StoreManager::kStatusUnlocked);
    EXPECT_EQ(m_Changes.size(), 2u);
    EXPECT_EQ(m_Player->m_Records[1]->modifiedBits(), modified);
    // Putting the item on sale changes nothing by itself; the status moves on with the next
    // update.
    hidden->m_Live = true;
    StoreManager::updateStoreItemStatus(2);
    EXPECT_EQ(StoreManager::getStatus(2), StoreManager::kStatusUnlockedButUnseen);
    EXPECT_TRUE(StoreManager::isUnlockedAndUnseen(1));
    // Unseen and unlocked are separate answers: an item the player has not looked at yet is not
    // reported as unlocked.
    EXPECT_FALSE(StoreManager::isUnlocked(1));
}

// Seeing moves an item one step, from unseen to unlocked. A locked item stays locked, or a glance
// at the store would open it, and seeing an unlocked item again has no effect.
TEST_F(StoreStatusTest, SeeingTurnsOnlyUnseenIntoUnlocked) {
    auto open = storeTestItem(1, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{1, 1}});
    auto locked = storeTestItem(2, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{1, 1}});
    locked->m_Conditions = storeTestLevel(30);
    loadItems({open, locked});
    StoreManager::updateStoreItems();
    StoreManager::setSeenStoreItem(2);
    EXPECT_EQ(StoreManager::getStatus(2), StoreManager::kStatusLocked);
    StoreManager::setSeenStoreItem(1);
    EXPECT_EQ(StoreManager::getStatus(1), StoreManager::kStatusUnlocked);
    StoreManager::setSeenStoreItem(1);
    EXPECT_EQ(StoreManager::getStatus(1), StoreManager::kStatusUnlocked);
}

TEST_F(StoreStatusTest, ListenersLockAndUnlockAsConditionsChange) {
    auto gated = storeTestItem(1, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{1, 1}});
    gated->m_Conditions = storeTestLevel(3);
    loadItems({gated});
    // The event side is started before the store evaluates its items, and the level is already 3,
    // so the item begins as open.
    EventManager::onGameLoadComplete();
    m_Player->m_Level = 3;
    StoreManager::onGameLoadComplete();
    StoreManager::setSeenStoreItem(1);
    ASSERT_EQ(StoreManager::getStatus(1), StoreManager::kStatusUnlocked);
    // A completion is kept until the list is reset (the purchase conditions' reader resets it).
    m_Player->m_Level = 2;
    StoreManager::updateStoreItemStatus(1);
    EXPECT_EQ(StoreManager::getStatus(1), StoreManager::kStatusUnlocked);
    // Called for its side effect: reading the purchase conditions resets their completion. The
    // update after it then measures level 2 against the needed 3 and locks the item, which the
    // update before it did not.
    static_cast<void>(gated->getConditions());
    StoreManager::updateStoreItemStatus(1);
    EXPECT_EQ(StoreManager::getStatus(1), StoreManager::kStatusLocked);
    // Drops the changes from the set-up above, so that the checks below see what the level events
    // cause.
    m_Changes.clear();
    // An event that does not meet the condition must leave the item locked and announce nothing;
    // the one for level 3 then opens it without any call to the store from the test.
    levelChange(2);
    EXPECT_TRUE(m_Changes.empty());
    levelChange(3);
    EXPECT_EQ(m_Changes, (std::vector<int32_t>{1}));
    EXPECT_EQ(StoreManager::getStatus(1), StoreManager::kStatusUnlockedButUnseen);
    levelChange(4);
    EXPECT_EQ(m_Changes.size(), 1u) << "the listener went with its completion";
}

// Item 2 has no conditions and would open at once if it were evaluated with a record. That its
// status stays at none shows that a level-up updates existing records and does not add any.
TEST_F(StoreStatusTest, ALevelUpReEvaluatesListedItemsWithoutMakingRecords) {
    auto gated = storeTestItem(1, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{1, 1}});
    gated->m_Conditions = storeTestLevel(6);
    auto later = storeTestItem(2, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{1, 1}});
    loadStore(storeTestOneTab({gated}), {gated, later});
    StoreManager::onGameLoadComplete();
    ASSERT_EQ(StoreManager::getStatus(1), StoreManager::kStatusLocked);
    // Listed after load: no record is made for it on this road.
    auto entry = std::make_shared<game::vo::StoreTabItemVO>();
    entry->m_Type = game::vo::StoreTabItemVO::kTypeStoreItem;
    entry->m_Id = 2;
    // Added straight to the loaded tab's own list, so the store sees the new entry without a
    // reload and without a fresh first evaluation.
    StoreManager::tabs().front()->m_Items.as<rt::VectorObject>()->items().emplace_back(entry);
    m_Player->m_Level = 6;
    game::CustomEvent event{"EVENT_LEVELED_UP", rt::Value(-1)};
    m_Player->m_Dispatcher->dispatchEvent(event);
    EXPECT_EQ(StoreManager::getStatus(1), StoreManager::kStatusUnlockedButUnseen);
    EXPECT_EQ(StoreManager::getStatus(2), StoreManager::kStatusNone);
    EXPECT_EQ(later->m_ProgressStatus, StoreManager::kStatusNone);
    // Counts the records directly, since asking for the status alone could not tell an absent
    // record from one without a status.
    EXPECT_EQ(m_Player->m_Records.size(), 1u);
}

// Counting and resetting are checked together because the reset is seen through the counts. Items
// 1 to 4 are eggs, 5 is locked until level 40, and 6 is sold in the challenge store.
TEST_F(StoreStatusTest, CountsAndEggResets) {
    std::vector<std::shared_ptr<StoreItemVO>> items;
    for (const auto& [id, loot] :
         std::vector<std::pair<int32_t, int32_t>>{{1, 700}, {2, 502}, {3, 701}, {4, 707}})
        items.push_back(storeTestItem(id, storeTestReward(RewardTag::kRewardTypeLoot, loot), {{1, 1}}));
    auto locked = storeTestItem(5, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{1, 1}});
    locked->m_Conditions = storeTestLevel(40);
    items.push_back(locked);
    auto challenge =
        storeTestItem(6, storeTestReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust"), {{11, 1}});
    items.push_back(challenge);
    // Sub-tab 2 starts with a rarity-1 egg, so it counts as rarity 1 even though 502 is rarity 2.
    loadStore({storeTestTab(1, {{1, 2}, {1, 3}}, "eggs"), storeTestTab(2, {{2, 1}, {2, 2}}),
               storeTestTab(3, {{2, 4}, {2, 3}}), storeTestTab(4, {{2, 5}}),
               storeTestTab(5, {{2, 6}}, "challenge store", "Challenge")},
              items);
    StoreManager::onGameLoadComplete();
    // Four eggs are open and unseen. The locked item does not count, and neither does the
    // challenge item, as its tab is not of the main store.
    EXPECT_EQ(StoreManager::getMainStoreItemsUnlockedAndUnseenCount(), 4);
    for (int32_t id : {1, 2, 3, 4})
        StoreManager::setSeenStoreItem(id);
    EXPECT_EQ(StoreManager::getMainStoreItemsUnlockedAndUnseenCount(), 0);
    // The reset goes by sub-tab and not by egg. All of sub-tab 2 becomes unseen again, item 2 of
    // rarity 2 included, while item 3 keeps its status although its egg is of rarity 1, because
    // sub-tab 3 starts with one of rarity 2.
    StoreManager::resetEggsOfRarity(1);
    EXPECT_EQ(StoreManager::getStatus(1), StoreManager::kStatusUnlockedButUnseen);
    EXPECT_EQ(StoreManager::getStatus(2), StoreManager::kStatusUnlockedButUnseen);
    EXPECT_EQ(StoreManager::getStatus(3), StoreManager::kStatusUnlocked);
    EXPECT_EQ(StoreManager::getStatus(4), StoreManager::kStatusUnlocked);
    EXPECT_EQ(StoreManager::getUnlockedAndUnseenCountFromTab(*StoreManager::getStoreTabByID(2)), 2);
    EXPECT_EQ(StoreManager::getUnlockedAndUnseenCountFromTab(*StoreManager::getStoreTabByID(4)), 0);
    // No event is sent with this change of level, so the count of 1 for tab 4 shows that counting
    // evaluates the items afresh. The main store then has 2 eggs and this item, 3 in all.
    m_Player->m_Level = 40;
    EXPECT_EQ(StoreManager::getUnlockedAndUnseenCountFromTab(*StoreManager::getStoreTabByID(4)), 1);
    EXPECT_EQ(StoreManager::getMainStoreItemsUnlockedAndUnseenCount(), 3);
}

// The flag starts as off, so switching it off first must do nothing. Switching it on opens the
// dialog and sends one event, repeating that is ignored, and switching it off again sends an event
// but opens no dialog.
TEST_F(StoreStatusTest, TheVipFlagActsOnAChangeOnly) {
    loadItems({});
    int32_t dialogs = 0;
    int32_t events = 0;
    // Refers to a local of this test, which is why TearDown clears the hook.
    StoreManager::s_OpenVipPromotionDialog = [&dialogs] { ++dialogs; };
    StoreManager::addGpu2DEventListener("vip promotion change",
                                        [&events](gpu2d::events::Event&) { ++events; });
    // One listener registered twice hears each event once.
    s_StoreTestVipEvents = 0;
    StoreManager::addGpu2DEventListener("vip promotion change", StoreManager::Gpu2DListener(&storeTestOnVip));
    StoreManager::addGpu2DEventListener("vip promotion change", StoreManager::Gpu2DListener(&storeTestOnVip));
    StoreManager::setVipPromotionUnderway(false);
    // Adding both counters checks in one step that neither the dialog nor the event was triggered.
    EXPECT_EQ(dialogs + events, 0);
    StoreManager::setVipPromotionUnderway(true);
    StoreManager::setVipPromotionUnderway(true);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(events, 1);
    StoreManager::setVipPromotionUnderway(false);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(events, 2);
    // Two changes, on and off, make two calls. A second registration that counted would have made
    // it four.
    EXPECT_EQ(s_StoreTestVipEvents, 2);
    EXPECT_FALSE(StoreManager::getVipPromotionUnderway());
}

} // namespace

#endif
