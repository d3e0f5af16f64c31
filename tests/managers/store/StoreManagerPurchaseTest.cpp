// Buying from the store: results, payment, grants, the save pushed for star
// gems, the bookkeeping after a purchase, the star-gem top-ups, and the tile
// placement on a playfield of the test's own.

#include "engine/defs/Macro.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/DDLRegistry.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "engine/util/MathUtils.h"
#include "engine/PlayfieldInteractionFixture.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PromotionSaveData.h"
#include "generated/io2/StoreItemSaveData.h"
#include "managers/events/EventManager.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/loot/LootManager.h"
#include "managers/session/TimeManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/Vector.h"
#include "rt/events/Event.h"
#include "rt/platform/FakeAppStoreExtension.h"
#include "support/FakeEventPlayer.h"

#ifdef VEX_HAVE_STANDIN
#include "engine/defs/Defs.h"
#include "managers/DataTableFixture.h"
#include "managers/session/DefsStartupSteps.h"
#include "support/BundledContent.h"
#include "managers/ManagerTestSupport.h"
#endif

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::RewardTag;
using engine::vo::CostVO;
using managers::StoreManager;
using managers::vo::StoreItemVO;

// A wallet by cost type; every change of it recorded as "type:amount:reason".
class StorePurchaseTestPlayer final : public vex::test::FakeEventPlayer {
public:
    // A type missing from the wallet answers -1, not 0. Tests that read the wallet with square
    // brackets add the type with 0, after which this method answers 0 for it.
    int32_t getCurrencyByCostType(uint32_t type) const override {
        const auto found = m_Wallet.find(type);
        return found == m_Wallet.end() ? -1 : found->second;
    }
    int32_t getGameVarByCostType(uint32_t type) const override { return getCurrencyByCostType(type); }
    // Writes the log entry and then applies the amount, with no lower bound: the balance can go
    // below zero if the store pays without checking first. The log keeps the order of changes,
    // which the top-up test relies on.
    int32_t adjustGameVarByCostType(uint32_t type, int32_t amount, std::string_view reason,
                                    const rt::Value&) override {
        m_Changes.push_back(std::to_string(type) + ":" + std::to_string(amount) + ":" + std::string(reason));
        m_Wallet[type] += amount;
        return 0;
    }
    // Looks up without creating, so a null answer shows that the store made no record for the
    // item.
    std::shared_ptr<io2::StoreItemSaveData> getStoreItemData(int32_t id) const override {
        const auto found = m_Records.find(id);
        return found == m_Records.end() ? nullptr : found->second;
    }
    // Returns the existing record if there is one, so repeated purchases of an item write to one
    // shared object.
    std::shared_ptr<io2::StoreItemSaveData> addStoreItemData(int32_t id) override {
        if (auto existing = getStoreItemData(id))
            return existing;
        auto record = io2::StoreItemSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
        record->setStoreItemId(id);
        m_Records[id] = record;
        return record;
    }

    std::map<uint32_t, int32_t> m_Wallet;
    std::vector<std::string> m_Changes;
    std::map<int32_t, std::shared_ptr<io2::StoreItemSaveData>> m_Records;
};

// The game above the store, recorded.
class StorePurchaseTestServices final : public managers::StorePurchaseServices {
public:
    double getFuel() override { return m_Fuel; }
    void setFuel(double value) override { m_Fuel = value; }
    // Answers null for a promotion without a record and creates none. The tests plant records in
    // m_Promotions to reach the bookkeeping that needs one.
    std::shared_ptr<io2::PromotionSaveData> getPromotionSaveData(int32_t id) override {
        const auto found = m_Promotions.find(id);
        return found == m_Promotions.end() ? nullptr : found->second;
    }
    void setRegularStartSts(uint32_t sts) override { m_RegularStart = sts; }
    void setRegularNextSts(uint32_t sts) override { m_RegularNext = sts; }
    void setLastPromotionPurchased(int32_t level) override { m_LastPromotion = level; }
    void setLastPromotionPurchasedSts(uint32_t sts) override { m_LastPromotionSts = sts; }
    // std::to_string prints a double with six decimals, so 4.99 appears in the expected calls as
    // "record 4.990000 1234".
    void recordStorePurchase(double usd, uint32_t sts) override {
        m_Calls.push_back("record " + std::to_string(usd) + " " + std::to_string(sts));
    }
    void saveNow() override { m_Calls.emplace_back("saveNow"); }
    // Logs before replying, and replies within the call. The entries made while the store handles
    // the answer therefore follow "verify" in the log, and a purchase is finished when
    // startPurchaseAsync returns, unless the platform store holds its answer back.
    void verifyStoreReceipt(const std::string& receipt, ReceiptReply reply) override {
        m_Calls.push_back("verify " + receipt);
        if (reply)
            reply(m_Reply);
    }
    void insufficientFundsStargemsDialog(const std::string& text) override {
        m_Calls.push_back("shortfall " + text);
    }
    void storePurchaseFailedDialog() override { m_Calls.emplace_back("failed dialog"); }
    void storeItemLimitDialog(int32_t limit) override {
        m_Calls.push_back("limit dialog " + std::to_string(limit));
    }
    void storePurchaseBusyDialog() override { m_Calls.emplace_back("busy dialog"); }
    // Counted apart from m_Calls, so the exact call lists in the tests need not mention the
    // refreshes.
    void refreshMainHud() override { ++m_HudRefreshes; }

    double m_Fuel = 0;
    std::map<int32_t, std::shared_ptr<io2::PromotionSaveData>> m_Promotions;
    // The largest value stands for "not written". 0 would not do, since it is a real result when
    // the server time is too early to subtract from.
    uint32_t m_RegularStart = 0xFFFFFFFFu;
    uint32_t m_RegularNext = 0;
    // -1 likewise marks a level that has not been written.
    int32_t m_LastPromotion = -1;
    uint32_t m_LastPromotionSts = 0;
    rt::Value m_Reply = rt::Value::null();
    std::vector<std::string> m_Calls;
    int m_HudRefreshes = 0;
};

// Builds the cost list of an item, one CostVO for each pair of type and amount, in the order
// given.
rt::Value storePurchaseCosts(std::vector<std::pair<uint32_t, double>> costs) {
    auto vector = rt::VectorObject::create(CostVO::kAlias);
    for (const auto& [type, value] : costs) {
        auto cost = std::make_shared<CostVO>(type, 0, -1);
        cost->setValue(value);
        vector->items().emplace_back(cost);
    }
    return rt::Value(vector);
}

// A list with a single condition; the type is one of the EventManager constants and the count is
// the value it is compared with.
rt::Value storePurchaseConditions(std::string_view type, double count) {
    auto vector = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
    auto condition = std::make_shared<managers::vo::GameConditionVO>();
    condition->m_Type = type;
    condition->m_Count = count;
    vector->items().emplace_back(condition);
    return rt::Value(vector);
}

// The grant recorder prints type, id and value but not the game variable. Two game-variable
// rewards can be told apart in the log by their values alone.
std::shared_ptr<RewardTag> storePurchaseReward(int32_t type, int32_t id, int32_t value = 1,
                                               std::string_view gameVar = {}) {
    auto reward = std::make_shared<RewardTag>();
    reward->m_Type = type;
    reward->setId(id);
    reward->setValue(value);
    reward->m_GameVar = gameVar;
    return reward;
}

// With no costs the m_Costs property stays unset. The tests use that for real-money items, which
// then go to the platform store instead of the wallet.
std::shared_ptr<StoreItemVO> storePurchaseItem(int32_t id, std::vector<std::shared_ptr<RewardTag>> rewards,
                                               std::vector<std::pair<uint32_t, double>> costs) {
    auto item = std::make_shared<StoreItemVO>();
    item->id = id;
    auto list = rt::VectorObject::create(RewardTag::kAlias);
    for (auto& reward : rewards)
        list->items().emplace_back(reward);
    item->m_Rewards = rt::Value(list);
    if (!costs.empty())
        item->m_Costs = storePurchaseCosts(std::move(costs));
    return item;
}

// What the loot service was offered: "kind:id:value" and the position, if any.
struct StorePurchaseGrant {
    std::string text;
    // Null unless the grant came with a "pos" entry in its source info, as a tile put down by the
    // player does.
    std::shared_ptr<engine::IsoVec> pos;
};

// The store's neighbours for one test: the player, the services, a platform
// store, a grant recorder, and the callback's results.
class StorePurchaseHarness {
public:
    // Each install hands back what was there before, kept for uninstall. The loot manager is reset
    // before the recorder is registered, so the test begins with its own handler.
    void install() {
        m_Player = std::make_shared<StorePurchaseTestPlayer>();
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
        m_Services = std::make_shared<StorePurchaseTestServices>();
        m_PreviousServices = managers::StorePurchaseServices::install(m_Services);
        m_Store = std::make_shared<rt::FakeAppStoreExtension>();
        m_PreviousStore = rt::AppStoreExtension::install(m_Store);
        managers::LootManager::reset();
        // The mask has all bits set, so the recorder receives the three reward types used here: 4,
        // 16 and 32. It captures this, and the harness must therefore outlive the registration,
        // which uninstall ends by resetting the loot manager.
        m_Handler = managers::LootManager::registerUnclaimedRewardHandler(
            0xFFFFFFFFu, [this](const game::vo::UnclaimedRewardVO& record) {
                const auto& tag = *record.m_RewardTag;
                StorePurchaseGrant grant{std::to_string(tag.m_Type) + ":" + std::to_string(tag.getId()) +
                                             ":" + std::to_string(tag.getValue()),
                                         nullptr};
                if (record.m_SourceInfo)
                    grant.pos = record.m_SourceInfo->get("pos").as<engine::IsoVec>();
                // A tile granted is a tile owned, as the limits count them.
                if (tag.m_Type == RewardTag::kRewardTypeTile)
                    ++m_Player->m_TileCounts[tag.getId()];
                m_Grants.push_back(grant);
                return true;
            });
        // Late enough for 10800 s to be taken off without passing zero: the regular start becomes
        // 989200. One test sets an earlier time to try the other side.
        managers::TimeManager::setServerTime(1000000);
    }
    // Undoes install in reverse and must follow it, since it puts back the saved pointers. The
    // loot manager goes first because its handler still points at this object. The random source
    // is cleared for the tests that fix it.
    void uninstall() {
        managers::LootManager::reset();
        rt::AppStoreExtension::install(m_PreviousStore);
        managers::StorePurchaseServices::install(m_PreviousServices);
        managers::EventPlayer::install(m_PreviousPlayer);
        engine::MathUtils::setRandomSource(nullptr);
    }
    // Keeps the result codes in order and ignores the item. The callback refers to this harness,
    // so it must not be called after the harness is gone.
    StoreManager::PurchaseCallback recorder() {
        return [this](const StoreManager::ItemPtr&, int32_t result) { m_Results.push_back(result); };
    }

    std::shared_ptr<StorePurchaseTestPlayer> m_Player;
    std::shared_ptr<StorePurchaseTestServices> m_Services;
    std::shared_ptr<rt::FakeAppStoreExtension> m_Store;
    std::vector<StorePurchaseGrant> m_Grants;
    std::vector<int32_t> m_Results;

private:
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;
    std::shared_ptr<managers::StorePurchaseServices> m_PreviousServices;
    std::shared_ptr<rt::AppStoreExtension> m_PreviousStore;
    int32_t m_Handler = 0;
};

// ---- on a playfield of the test's own ------------------------------------------------------

class StorePlacementTest : public engine::test::PlayfieldInteractionFixture {
protected:
    static constexpr int32_t kDecor = 303;

    void SetUp() override {
        using engine::TileTag;
        // Building id 1 ties this tile to the tag named "habitat" registered below, and under that
        // name a test can list the habitats already standing.
        auto habitat = tileTag(kHabitat, TileTag::ITEM_TYPE_BUILDING, 1, 2);
        habitat->buildingID = 1;
        auto shop = tileTag(kShop, TileTag::ITEM_TYPE_BUILDING, 1, 1);
        setUpPlayfield({tileTag(kFloor, 0, 4), tileTag(kIsland, 0, 4, 4), habitat, shop,
                        tileTag(kDecor, TileTag::ITEM_TYPE_DECOR, 1, 1)});
        // The playfield's services are installed, and old playfield state is dropped, before a new
        // playfield is created. The island gives the tests cells to build on; without one no tile
        // could be placed.
        m_Interaction = std::make_shared<engine::test::InteractionServices>();
        engine::PlayfieldServices::install(m_Interaction);
        engine::Playfield::reset();
        engine::PlayfieldInputManager::reset();
        m_Playfield = engine::Playfield::create();
        m_Interaction->buildingTags[1] = buildingTagVO("habitat");
        // The lambda reads m_Interaction when it is called, so tags added later are found as well.
        engine::Tile::setBuildingTagLookup([this](int32_t id) { return m_Interaction->getTag(id); });
        island(3, 3);
        m_Harness.install();
        StoreManager::reset();
    }
    // The store goes first, while the player, the services and the playfield it may still refer to
    // are in place; the playfield fixture cleans up last.
    void TearDown() override {
        StoreManager::reset();
        m_Harness.uninstall();
        PlayfieldInteractionFixture::TearDown();
    }

    // Without a limit unless a test sets one.
    std::shared_ptr<StoreItemVO> tileItem(int32_t id, int32_t tile, double lunar) {
        auto item = storePurchaseItem(id, {storePurchaseReward(RewardTag::kRewardTypeTile, tile)},
                                      {{CostVO::kCostTypeCurrency, lunar}});
        item->m_Limit = -1;
        return item;
    }
    // Reading with square brackets adds the type with 0 if the test has not filled the wallet.
    int32_t lunar() { return m_Harness.m_Player->m_Wallet[CostVO::kCostTypeCurrency]; }

    StorePurchaseHarness m_Harness;
};

TEST_F(StorePlacementTest, ATileItemAnswersBeforePayingAndIsPaidWhenPutDown) {
    m_Harness.m_Player->m_Wallet[CostVO::kCostTypeCurrency] = 100;
    auto shop = tileItem(1, kShop, 40);
    // The purchase runs in two stages. The callback gets 0 as soon as the placement has begun, and
    // the price is taken when completePlacement puts the tile down.
    StoreManager::startPurchaseAsync(shop, m_Harness.recorder(), std::make_shared<engine::IsoVec>(2, 2, 0));
    EXPECT_EQ(m_Harness.m_Results, std::vector<int32_t>{0});
    EXPECT_EQ(lunar(), 100);
    ASSERT_TRUE(m_Playfield->isPlacementInProgress());
    EXPECT_EQ(StoreManager::placingItem(), shop);
    // The placement starts on the nearest valid cell to the point given.
    ASSERT_NE(m_Playfield->placementIso, nullptr);
    EXPECT_TRUE(m_Playfield->placementIso->equals(engine::IsoVec(2, 2, 0)));
    m_Playfield->completePlacement();
    EXPECT_EQ(lunar(), 60);
    ASSERT_EQ(m_Harness.m_Grants.size(), 1u);
    // Type 16 is a tile and 302 its id, granted once. The position travels with the grant, so the
    // tile lands where the player put it.
    EXPECT_EQ(m_Harness.m_Grants[0].text, "16:302:1");
    ASSERT_NE(m_Harness.m_Grants[0].pos, nullptr);
    EXPECT_TRUE(m_Harness.m_Grants[0].pos->equals(engine::IsoVec(2, 2, 0)));
    // A building is not placed again.
    EXPECT_FALSE(m_Playfield->isPlacementInProgress());
    EXPECT_EQ(StoreManager::placingItem(), nullptr);
    // Completing the placement does not call back a second time.
    EXPECT_EQ(m_Harness.m_Results.size(), 1u);
}

TEST_F(StorePlacementTest, CancellingThePlacementPaysNothing) {
    m_Harness.m_Player->m_Wallet[CostVO::kCostTypeCurrency] = 100;
    StoreManager::startPurchaseAsync(tileItem(1, kShop, 40), m_Harness.recorder());
    ASSERT_TRUE(m_Playfield->isPlacementInProgress());
    // Nothing was taken at the start, so cancelling has nothing to give back; it just drops the
    // item being placed.
    m_Playfield->cancelPlacement();
    EXPECT_EQ(lunar(), 100);
    EXPECT_TRUE(m_Harness.m_Grants.empty());
    EXPECT_EQ(StoreManager::placingItem(), nullptr);
}

TEST_F(StorePlacementTest, ADecorationIsPlacedAgainUntilTheFundsRunOut) {
    // 50 pays for exactly two decorations at 25. The repeat after the first is still affordable,
    // while the one after the second is not.
    m_Harness.m_Player->m_Wallet[CostVO::kCostTypeCurrency] = 50;
    auto decor = tileItem(2, kDecor, 25);
    StoreManager::startPurchaseAsync(decor, m_Harness.recorder(), std::make_shared<engine::IsoVec>(1, 1, 0));
    m_Playfield->completePlacement();
    EXPECT_EQ(lunar(), 25);
    // Again at the same place, for the same item, with no callback.
    ASSERT_TRUE(m_Playfield->isPlacementInProgress());
    EXPECT_EQ(StoreManager::placingItem(), decor);
    EXPECT_TRUE(m_Playfield->placementIso->equals(engine::IsoVec(1, 1, 0)));
    EXPECT_EQ(m_Harness.m_Results.size(), 1u);
    // The second one is paid; the third cannot be and starts nothing.
    m_Playfield->completePlacement();
    EXPECT_EQ(lunar(), 0);
    EXPECT_EQ(m_Harness.m_Grants.size(), 2u);
    EXPECT_FALSE(m_Playfield->isPlacementInProgress());
    EXPECT_EQ(m_Harness.m_Results.size(), 1u);
}

TEST_F(StorePlacementTest, ADecorationStopsAtItsLimitAndPastItNothingIsPaid) {
    m_Harness.m_Player->m_Wallet[CostVO::kCostTypeCurrency] = 1000;
    // Two at 25 out of 1000 leave 950, so money is no reason to stop here. The limit counts tiles
    // owned, which the harness's recorder raises with each tile granted; without that the limit
    // would not be reached.
    auto decor = tileItem(2, kDecor, 25);
    decor->m_Limit = 2;
    StoreManager::startPurchaseAsync(decor, m_Harness.recorder(), std::make_shared<engine::IsoVec>(1, 1, 0));
    m_Playfield->completePlacement();
    ASSERT_TRUE(m_Playfield->isPlacementInProgress());
    m_Playfield->completePlacement();
    // Two owned: the repeat placement ends there, without the limit's dialog.
    EXPECT_FALSE(m_Playfield->isPlacementInProgress());
    EXPECT_EQ(lunar(), 950);
    EXPECT_EQ(m_Harness.m_Grants.size(), 2u);
    EXPECT_TRUE(decor->isAtLimit());
    // At its limit the item shows dashes in place of a price.
    EXPECT_EQ(decor->getStoreItemCost(), "- -");
    EXPECT_TRUE(m_Harness.m_Services->m_Calls.empty());
    // Asked again: refused with the limit's text, nothing paid or placed.
    StoreManager::startPurchaseAsync(decor, m_Harness.recorder());
    // The 0 belongs to the first purchase, the second code to the refusal. This direct request
    // opens the dialog, while the repeat placement above ended quietly.
    EXPECT_EQ(m_Harness.m_Results, (std::vector<int32_t>{0, StoreManager::kStartPurchaseResultAtLimit}));
    EXPECT_EQ(m_Harness.m_Services->m_Calls, std::vector<std::string>{"limit dialog 2"});
    EXPECT_FALSE(m_Playfield->isPlacementInProgress());
    EXPECT_EQ(lunar(), 950);
    // No limit (-1) is never reached.
    decor->m_Limit = -1;
    EXPECT_FALSE(decor->isAtLimit());
}

TEST_F(StorePlacementTest, ASecondTileItemCancelsThePlacementRunning) {
    m_Harness.m_Player->m_Wallet[CostVO::kCostTypeCurrency] = 100;
    StoreManager::startPurchaseAsync(tileItem(1, kShop, 40), m_Harness.recorder());
    auto decor = tileItem(2, kDecor, 25);
    // The second purchase replaces the first, and the shop being placed is dropped unpaid. One
    // cancel at the end is then enough to leave nothing in progress and all 100 in the wallet.
    StoreManager::startPurchaseAsync(decor, m_Harness.recorder());
    EXPECT_EQ(StoreManager::placingItem(), decor);
    ASSERT_TRUE(m_Playfield->isPlacementInProgress());
    m_Playfield->cancelPlacement();
    EXPECT_EQ(lunar(), 100);
    EXPECT_TRUE(m_Harness.m_Grants.empty());
    EXPECT_EQ(StoreManager::placingItem(), nullptr);
}

TEST_F(StorePlacementTest, ATilePaidForWhilePlacingIsNotBought) {
    m_Harness.m_Player->m_Wallet[CostVO::kCostTypeCurrency] = 40;
    StoreManager::startPurchaseAsync(tileItem(1, kShop, 40), m_Harness.recorder());
    // The wallet falls from 40 to 10 after the placement was allowed. Completing it checks the
    // price again and grants nothing, so the balance cannot go negative.
    m_Harness.m_Player->m_Wallet[CostVO::kCostTypeCurrency] = 10;
    m_Playfield->completePlacement();
    EXPECT_EQ(lunar(), 10);
    EXPECT_TRUE(m_Harness.m_Grants.empty());
    EXPECT_EQ(StoreManager::placingItem(), nullptr);
}

TEST_F(StorePlacementTest, NoIslandWithRoomAnswersTwoAndPlacesNothing) {
    m_Harness.m_Player->m_Wallet[CostVO::kCostTypeCurrency] = 100;
    // The island holds three habitats at most.
    m_Interaction->buildings["habitat"] = {place(kHabitat, 1, 1), place(kHabitat, 3, 1),
                                           place(kHabitat, 1, 3)};
    // The price of 10 is well within the 100 held, so the answer 2 comes from the lack of room and
    // not from the funds. It is given before a placement begins.
    auto habitat = tileItem(3, kHabitat, 10);
    StoreManager::startPurchaseAsync(habitat, m_Harness.recorder());
    EXPECT_EQ(m_Harness.m_Results, std::vector<int32_t>{2});
    EXPECT_FALSE(m_Playfield->isPlacementInProgress());
    EXPECT_EQ(lunar(), 100);
}

TEST_F(StorePlacementTest, APromotionGrantingATileIsBoughtAtOnceWithoutAPlace) {
    m_Harness.m_Player->m_Wallet[CostVO::kCostTypeCurrency] = 100;
    auto promotion = tileItem(4, kShop, 30);
    // The promotion flag is what takes this tile item past the placement. It is paid at once, 100
    // - 30 = 70, and its grant carries no position.
    promotion->m_IsPromotion = true;
    StoreManager::startPurchaseAsync(promotion, m_Harness.recorder());
    EXPECT_EQ(m_Harness.m_Results, std::vector<int32_t>{0});
    EXPECT_FALSE(m_Playfield->isPlacementInProgress());
    EXPECT_EQ(lunar(), 70);
    ASSERT_EQ(m_Harness.m_Grants.size(), 1u);
    EXPECT_EQ(m_Harness.m_Grants[0].pos, nullptr);
}

TEST_F(StorePlacementTest, WithoutAPlayfieldATileItemAnswersZeroAndPaysNothing) {
    m_Harness.m_Player->m_Wallet[CostVO::kCostTypeCurrency] = 100;
    // The test's own reference is released as well as the global one, and the assertion below
    // makes sure no playfield is left for the store to find.
    m_Playfield.reset();
    engine::Playfield::reset();
    ASSERT_EQ(engine::Playfield::getInstance(), nullptr);
    StoreManager::startPurchaseAsync(tileItem(1, kShop, 40), m_Harness.recorder());
    // The answer is the same 0 as for a placement that began, so a caller cannot tell the two
    // apart by the code; placingItem can.
    EXPECT_EQ(m_Harness.m_Results, std::vector<int32_t>{0});
    EXPECT_EQ(lunar(), 100);
    EXPECT_TRUE(m_Harness.m_Grants.empty());
    EXPECT_EQ(StoreManager::placingItem(), nullptr);
}

// ---- results, saving, bookkeeping, real-money items ----------------------------------------

class StorePurchaseTest : public ::testing::Test {
protected:
    // No playfield is left from an earlier test, so these purchases run without one. The harness
    // comes last, after the registries and managers it works with.
    void SetUp() override {
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        managers::EventManager::reset();
        StoreManager::reset();
        engine::Playfield::reset();
        m_Harness.install();
    }
    void TearDown() override {
        StoreManager::reset();
        m_Harness.uninstall();
        managers::EventManager::reset();
        engine::DDLRegistry::reset();
    }
    // An item granting 10 dust, for tests that care about price, conditions or flags and not about
    // the reward.
    std::shared_ptr<StoreItemVO> dustItem(int32_t id, std::vector<std::pair<uint32_t, double>> costs) {
        return storePurchaseItem(id, {storePurchaseReward(RewardTag::kRewardTypeGameVar, 0, 10, "dust")},
                                 std::move(costs));
    }
    // Plants a record where the store will look for it. Call it before the purchase, since the
    // services create none by themselves.
    std::shared_ptr<io2::PromotionSaveData> promotionRecord(int32_t id) {
        auto record = io2::PromotionSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
        m_Harness.m_Services->m_Promotions[id] = record;
        return record;
    }
    std::map<uint32_t, int32_t>& wallet() { return m_Harness.m_Player->m_Wallet; }

    StorePurchaseHarness m_Harness;
};

// Two different causes share one answer. The gated item costs 10 of the 100 held, so its condition
// alone stops it; the dear one has no condition and fails on its price of 500.
TEST_F(StorePurchaseTest, IncompleteConditionsAndAnUnpayablePriceBothAnswerOne) {
    wallet()[CostVO::kCostTypeCurrency] = 100;
    auto gated = dustItem(1, {{CostVO::kCostTypeCurrency, 10}});
    gated->m_Conditions = storePurchaseConditions(managers::EventManager::kConditionPlayerLevel, 5);
    auto dear = dustItem(2, {{CostVO::kCostTypeCurrency, 500}});
    StoreManager::startPurchaseAsync(gated, m_Harness.recorder());
    StoreManager::startPurchaseAsync(dear, m_Harness.recorder());
    EXPECT_EQ(m_Harness.m_Results, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(wallet()[CostVO::kCostTypeCurrency], 100);
    EXPECT_TRUE(m_Harness.m_Grants.empty());
}

TEST_F(StorePurchaseTest, AnItemIsPaidOnceAndEveryRewardGrantedInOrder) {
    wallet()[CostVO::kCostTypeCurrency] = 100;
    auto item = storePurchaseItem(1,
                                  {storePurchaseReward(RewardTag::kRewardTypeGameVar, 0, 10, "dust"),
                                   storePurchaseReward(RewardTag::kRewardTypeGameVar, 0, 5, "nectar")},
                                  {{CostVO::kCostTypeCurrency, 30}});
    StoreManager::startPurchaseAsync(item, m_Harness.recorder());
    EXPECT_EQ(m_Harness.m_Results, std::vector<int32_t>{0});
    // One change for the whole item, however many rewards it has: type 1, 30 taken. The entry also
    // fixes the reason text given to the player's ledger.
    EXPECT_EQ(m_Harness.m_Player->m_Changes, std::vector<std::string>{"1:-30:store purchase"});
    ASSERT_EQ(m_Harness.m_Grants.size(), 2u);
    // Both rewards have type 4 and id 0, so the values 10 and 5 are what prove the order.
    EXPECT_EQ(m_Harness.m_Grants[0].text, "4:0:10");
    EXPECT_EQ(m_Harness.m_Grants[1].text, "4:0:5");
    EXPECT_EQ(m_Harness.m_Services->m_HudRefreshes, 1);
}

TEST_F(StorePurchaseTest, StarGemsPushTheSaveAtOnceLunarAloneDoesNot) {
    wallet()[CostVO::kCostTypeCurrency] = 100;
    wallet()[CostVO::kCostTypeCurrency2] = 100;
    StoreManager::startPurchaseAsync(dustItem(1, {{CostVO::kCostTypeCurrency, 10}}), nullptr);
    EXPECT_TRUE(m_Harness.m_Services->m_Calls.empty());
    StoreManager::startPurchaseAsync(
        dustItem(2, {{CostVO::kCostTypeCurrency, 10}, {CostVO::kCostTypeCurrency2, 5}}), nullptr);
    // The log is not cleared between the purchases. The single entry therefore belongs to the
    // second one, where star gems are part of a mixed price.
    EXPECT_EQ(m_Harness.m_Services->m_Calls, std::vector<std::string>{"saveNow"});
}

TEST_F(StorePurchaseTest, ACooldownItemRecordsThePurchaseTime) {
    wallet()[CostVO::kCostTypeCurrency] = 100;
    auto item = dustItem(7, {{CostVO::kCostTypeCurrency, 10}});
    item->m_PurchaseCooldown = std::make_shared<engine::vo::TimeLengthVO>(0, 0, 1);
    StoreManager::startPurchaseAsync(item, nullptr);
    // The record is made by the purchase itself; the test did not add one for item 7.
    ASSERT_NE(m_Harness.m_Player->getStoreItemData(7), nullptr);
    EXPECT_EQ(m_Harness.m_Player->getStoreItemData(7)->getLastPurchaseTime(),
              static_cast<int32_t>(managers::TimeManager::getServerTime()));
    // Without a cooldown no record is made.
    StoreManager::startPurchaseAsync(dustItem(8, {{CostVO::kCostTypeCurrency, 10}}), nullptr);
    EXPECT_EQ(m_Harness.m_Player->getStoreItemData(8), nullptr);
}

TEST_F(StorePurchaseTest, ARegularPromotionLeavesItsSlotForThreeToFiveDays) {
    struct Case {
        double draw;
        uint32_t days;
    };
    wallet()[CostVO::kCostTypeCurrency] = 1000;
    for (const Case c : {Case{0, 3}, Case{0.5, 4}, Case{0.99, 5}}) {
        // The draw is copied into the lambda, so the source does not depend on the loop variable.
        // The three draws cover both ends and the middle of the range.
        engine::MathUtils::setRandomSource([d = c.draw] { return d; });
        auto promotion = dustItem(9, {{CostVO::kCostTypeCurrency, 10}});
        promotion->m_IsPromotion = true;
        promotion->m_IsRegularPromotion = true;
        StoreManager::startPurchaseAsync(promotion, nullptr);
        const auto now = static_cast<uint32_t>(managers::TimeManager::getServerTime());
        // With the server time at 1000000 the start is 989200. A draw of 0.5 gives 4 days, so the
        // next stamp is 1000000 + 345600 = 1345600.
        EXPECT_EQ(m_Harness.m_Services->m_RegularStart, now - 10800) << c.draw;
        EXPECT_EQ(m_Harness.m_Services->m_RegularNext, now + c.days * 86400) << c.draw;
    }
    // Without a record only the stamps are written.
    EXPECT_EQ(m_Harness.m_Services->m_LastPromotion, -1);
    EXPECT_EQ(m_Harness.m_Services->m_LastPromotionSts, 0u);
}

TEST_F(StorePurchaseTest, EarlyServerTimeNeverWrapsTheRegularStart) {
    wallet()[CostVO::kCostTypeCurrency] = 100;
    // 5000 - 10800 is -5800, which in unsigned 32-bit arithmetic would become 4294961496, a start
    // far in the future. The store is expected to stop at 0.
    managers::TimeManager::setServerTime(5000);
    auto promotion = dustItem(9, {{CostVO::kCostTypeCurrency, 10}});
    promotion->m_IsPromotion = true;
    promotion->m_IsRegularPromotion = true;
    StoreManager::startPurchaseAsync(promotion, nullptr);
    EXPECT_EQ(m_Harness.m_Services->m_RegularStart, 0u);
    EXPECT_GE(m_Harness.m_Services->m_RegularNext, 5000u + 3 * 86400);
}

TEST_F(StorePurchaseTest, APromotionRecordIsMarkedAndItsLevelRaisedUnderAPromotionLevelCondition) {
    wallet()[CostVO::kCostTypeCurrency] = 100;
    // The level written for the purchase is one above the player's own, so 6 leads to the 7
    // expected below.
    m_Harness.m_Player->m_Level = 6;
    auto record = promotionRecord(11);
    auto promotion = dustItem(11, {{CostVO::kCostTypeCurrency, 10}});
    promotion->m_IsPromotion = true;
    // The condition holds: the last promotion level is 0.
    promotion->m_Conditions = storePurchaseConditions(managers::EventManager::kConditionPromotionLevel, 0);
    StoreManager::startPurchaseAsync(promotion, m_Harness.recorder());
    ASSERT_EQ(m_Harness.m_Results, std::vector<int32_t>{0});
    // The record is marked as bought for any promotion that has one, whereas the level is written
    // just for an item with a promotion-level condition, as the plain item further down shows.
    EXPECT_TRUE(record->getPurchased());
    EXPECT_EQ(m_Harness.m_Services->m_LastPromotion, 7);
    EXPECT_EQ(m_Harness.m_Services->m_LastPromotionSts,
              static_cast<uint32_t>(managers::TimeManager::getServerTime()));
    // Not regular: the regular stamps stay.
    EXPECT_EQ(m_Harness.m_Services->m_RegularStart, 0xFFFFFFFFu);

    auto plain = dustItem(12, {{CostVO::kCostTypeCurrency, 10}});
    plain->m_IsPromotion = true;
    auto plainRecord = promotionRecord(12);
    // Set back to the mark for "not written", or the 7 from the first purchase would hide whether
    // the second one wrote a level.
    m_Harness.m_Services->m_LastPromotion = -1;
    StoreManager::startPurchaseAsync(plain, nullptr);
    EXPECT_TRUE(plainRecord->getPurchased());
    EXPECT_EQ(m_Harness.m_Services->m_LastPromotion, -1);
}

TEST_F(StorePurchaseTest, AnExpansionIsPaidOnceAndGrantedAndNothingWhenUnaffordable) {
    wallet()[CostVO::kCostTypeCurrency] = 100;
    auto expansion = storePurchaseItem(20, {storePurchaseReward(RewardTag::kRewardTypeExpansion, 20)},
                                       {{CostVO::kCostTypeCurrency, 60}});
    StoreManager::buyExpansion(expansion);
    EXPECT_EQ(wallet()[CostVO::kCostTypeCurrency], 40);
    ASSERT_EQ(m_Harness.m_Grants.size(), 1u);
    EXPECT_EQ(m_Harness.m_Grants[0].text, "32:20:1");
    // 40 is left and 60 is asked, so the second call changes nothing. buyExpansion takes no
    // callback, so the wallet and the grants are the only signs of its outcome.
    StoreManager::buyExpansion(expansion);
    EXPECT_EQ(wallet()[CostVO::kCostTypeCurrency], 40);
    EXPECT_EQ(m_Harness.m_Grants.size(), 1u);
    // Not an expansion item: nothing.
    StoreManager::buyExpansion(dustItem(21, {{CostVO::kCostTypeCurrency, 1}}));
    EXPECT_EQ(wallet()[CostVO::kCostTypeCurrency], 40);
}

// Real-money items: the platform store's answer, then the server's.
TEST_F(StorePurchaseTest, ARealMoneyItemIsGrantedOnlyForAnAcceptedReceipt) {
    // An item without costs, which sends the purchase to the platform store. Its id 30 must match
    // the storeItemId in the server's reply.
    auto pack =
        storePurchaseItem(30, {storePurchaseReward(RewardTag::kRewardTypeGameVar, 0, 550, "currency2")}, {});
    auto accepted = rt::Object::create();
    accepted->set("success", rt::Value(true));
    accepted->set("storeItemId", rt::Value(30));
    accepted->set("usdBought", rt::Value(4.99));
    accepted->set("lastTransactionSts", rt::Value(1234));
    auto refused = rt::Object::create();
    refused->set("success", rt::Value(false));
    refused->set("errorMsg", rt::Value("store_receipt_refused"));
    // The server reports success, but for item 31. The store compares the ids and must treat this
    // as a failure for item 30.
    auto otherItem = rt::Object::create();
    otherItem->set("success", rt::Value(true));
    otherItem->set("storeItemId", rt::Value(31));
    using Status = rt::AppStorePurchase::Status;
    struct Case {
        Status status;
        rt::Value reply;
        int32_t result;
        size_t grants;
        std::vector<std::string> calls;
    };
    // The first row is the one way to a grant: the platform accepts, the server confirms, and the
    // ids agree. The purchase is recorded before the save is pushed, so the save can contain it. A
    // failed or cancelled platform answer does not reach the server even though an accepting reply
    // is waiting, and cancelling shows no dialog because the player chose it.
    const Case cases[] = {
        {Status::Ok, rt::Value(accepted), 0, 1, {"verify R", "record 4.990000 1234", "saveNow"}},
        {Status::Ok, rt::Value(refused), 1, 0, {"verify R", "failed dialog"}},
        {Status::Ok, rt::Value(otherItem), 1, 0, {"verify R", "failed dialog"}},
        {Status::Ok, rt::Value::null(), 1, 0, {"verify R", "failed dialog"}},
        {Status::Failed, rt::Value(accepted), 1, 0, {"failed dialog"}},
        {Status::Cancelled, rt::Value(accepted), 1, 0, {}},
    };
    for (const Case& c : cases) {
        // The recorders are emptied for each row, since the expected lists are compared whole.
        m_Harness.m_Results.clear();
        m_Harness.m_Grants.clear();
        m_Harness.m_Services->m_Calls.clear();
        m_Harness.m_Services->m_Reply = c.reply;
        m_Harness.m_Store->answer = {c.status, "R", "no"};
        StoreManager::startPurchaseAsync(pack, m_Harness.recorder());
        EXPECT_EQ(m_Harness.m_Store->calls.back(), "purchase 30");
        EXPECT_EQ(m_Harness.m_Results, std::vector<int32_t>{c.result}) << static_cast<int>(c.status);
        EXPECT_EQ(m_Harness.m_Grants.size(), c.grants);
        EXPECT_EQ(m_Harness.m_Services->m_Calls, c.calls);
    }
    // One real-money purchase at a time: a second while the first waits for
    // the store answers busy, asks the store nothing and grants nothing.
    m_Harness.m_Results.clear();
    m_Harness.m_Grants.clear();
    m_Harness.m_Services->m_Calls.clear();
    m_Harness.m_Services->m_Reply = rt::Value(accepted);
    m_Harness.m_Store->answer = {Status::Ok, "R", "no"};
    // The platform store now keeps its answers until deliver is called, which opens the gap
    // between asking and being answered that the busy check guards.
    m_Harness.m_Store->deferred = true;
    StoreManager::startPurchaseAsync(pack, m_Harness.recorder());
    EXPECT_TRUE(StoreManager::isPlatformPurchasePending());
    StoreManager::startPurchaseAsync(pack, m_Harness.recorder());
    // One request is held, so the second attempt did not reach the platform store.
    EXPECT_EQ(m_Harness.m_Store->heldCount(), 1u);
    EXPECT_EQ(m_Harness.m_Results, std::vector<int32_t>{StoreManager::kStartPurchaseResultBusy});
    EXPECT_EQ(m_Harness.m_Services->m_Calls, std::vector<std::string>{"busy dialog"});
    ASSERT_TRUE(m_Harness.m_Store->deliver());
    EXPECT_FALSE(StoreManager::isPlatformPurchasePending());
    // The busy answer comes first although its purchase was started second; the first purchase
    // gets its 0 when the held answer is delivered. The refused attempt does not disturb it.
    EXPECT_EQ(m_Harness.m_Results, (std::vector<int32_t>{StoreManager::kStartPurchaseResultBusy, 0}));
    EXPECT_EQ(m_Harness.m_Grants.size(), 1u);
    // Answered, the next purchase goes to the store again.
    StoreManager::startPurchaseAsync(pack, m_Harness.recorder());
    EXPECT_EQ(m_Harness.m_Store->heldCount(), 1u);
    ASSERT_TRUE(m_Harness.m_Store->deliver());
    EXPECT_EQ(m_Harness.m_Grants.size(), 2u);
    m_Harness.m_Store->deferred = false;

    // Conditions still hold the platform store back.
    const size_t asked = m_Harness.m_Store->calls.size();
    pack->m_Conditions = storePurchaseConditions(managers::EventManager::kConditionPlayerLevel, 5);
    StoreManager::startPurchaseAsync(pack, nullptr);
    // The level condition is checked before the platform is asked, so the player is not charged
    // for an item that could not be granted.
    EXPECT_EQ(m_Harness.m_Store->calls.size(), asked);
}

} // namespace

// ---- the star-gem top-ups, over the bundled tuning -----------------------------------------

#ifdef VEX_HAVE_STANDIN

namespace {

class StoreTopUpTest : public vex::test::DataTableTest {
protected:
    // The content table must be loaded before the start-up steps run, since they build the
    // definitions from it. The harness is installed after them, so its player, services and
    // platform store are the ones in place when a test begins.
    void SetUp() override {
        DataTableTest::SetUp();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        engine::Defs::current().reset();
        managers::EventManager::reset();
        StoreManager::reset();
        vex::test::loadContentTable();
        managers::DefsStartupSteps::prepare();
        for (const auto& step : managers::DefsStartupSteps::steps())
            step.init();
        m_Harness.install();
    }
    void TearDown() override {
        StoreManager::reset();
        m_Harness.uninstall();
        managers::EventManager::reset();
        engine::Defs::current().reset();
        engine::DDLRegistry::reset();
        // The start-up steps also started managers the definitions do not hold.
        vex::test::resetStartupStepManagers();
        DataTableTest::TearDown();
    }
    std::map<uint32_t, int32_t>& wallet() { return m_Harness.m_Player->m_Wallet; }

    StorePurchaseHarness m_Harness;
};

TEST_F(StoreTopUpTest, LunarAndDustAreBoughtWithTheirStarGemPrice) {
    m_Harness.m_Player->m_Level = 12;
    // The lunar price depends on the player's level, so the level passed here must equal the one
    // set on the player. The dust price takes no level.
    const int32_t lunarGems = game::Macro::lunarToStarGems(1000, 12);
    const int32_t dustGems = game::Macro::dustToStarGems(300);
    // A price of 0 would let the purchases succeed with an empty wallet, and the refusal at the
    // end would prove nothing.
    ASSERT_GT(lunarGems, 0);
    ASSERT_GT(dustGems, 0);
    // Exactly the sum of both prices, so the wallet is empty after the second purchase.
    wallet()[CostVO::kCostTypeCurrency2] = lunarGems + dustGems;
    auto item = storePurchaseItem(5, {storePurchaseReward(RewardTag::kRewardTypeGameVar, 0, 1, "dust")}, {});
    EXPECT_TRUE(StoreManager::buyRemainingLunarFromStargems(1000, item));
    EXPECT_TRUE(StoreManager::buyRemainingDustFromStargems(300, item));
    // Each top-up is a pair of changes: the gems of type 2 leave first, then the amount bought
    // arrives, lunar as type 1 and dust as type 12.
    EXPECT_EQ(m_Harness.m_Player->m_Changes,
              (std::vector<std::string>{"2:" + std::to_string(-lunarGems) + ":store purchase",
                                        "1:1000:finish lunar purchase with star gems",
                                        "2:" + std::to_string(-dustGems) + ":store purchase",
                                        "12:300:finish dust purchase with star gems"}));
    EXPECT_EQ(wallet()[CostVO::kCostTypeCurrency2], 0);
    // Nothing left: the shortfall dialog, and false.
    m_Harness.m_Player->m_Changes.clear();
    EXPECT_FALSE(StoreManager::buyRemainingLunarFromStargems(1000, item));
    EXPECT_TRUE(m_Harness.m_Player->m_Changes.empty());
    ASSERT_EQ(m_Harness.m_Services->m_Calls.size(), 1u);
    // The wording of the shortfall text is left open; it must merely be passed on and not be
    // empty.
    EXPECT_EQ(m_Harness.m_Services->m_Calls[0].rfind("shortfall ", 0), 0u);
    EXPECT_NE(m_Harness.m_Services->m_Calls[0], "shortfall ");
}

// The game's load asks the platform store for the real-money items' prices;
// each shows its answer, an unanswered one stays "?", and "priceChanged"
// tells the open store.
TEST_F(StoreTopUpTest, TheStarGemPacksShowThePlatformStoresPriceOnceItAnswers) {
    // The expectation inside the lambda does not end the test, so a missing item yields "no item"
    // instead of a null access, and the comparison by the caller then fails readably.
    const auto pack = [](int32_t id) {
        const auto item = StoreManager::getItemById(id);
        EXPECT_TRUE(item) << id;
        return item ? item->getStoreItemCost() : std::string("no item");
    };
    ASSERT_EQ(pack(120), "?");
    // 122 is left without a price to see that it stays open. 110 is given one although it is sold
    // for lunar, to see that the store neither asks for it nor shows it.
    m_Harness.m_Store->prices = {{"120", "$0.99"}, {"121", "$4.99"}, {"110", "$1.00"}};
    int changes = 0;
    StoreManager::addEventListener(StoreManager::kEventPriceChanged, [&changes](rt::Event&) { ++changes; });
    StoreManager::onGameLoadComplete();
    ASSERT_FALSE(m_Harness.m_Store->calls.empty());
    const std::string asked = m_Harness.m_Store->calls.back();
    EXPECT_EQ(asked.rfind("products ", 0), 0u) << asked;
    for (const char* id : {"120", "121", "122"})
        EXPECT_NE(asked.find(id), std::string::npos) << asked;
    // An item priced in lunar is not the platform store's.
    EXPECT_EQ(asked.find("110"), std::string::npos) << asked;
    // One event for the whole answer, not one for each price in it.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pack(120), "$0.99");
    EXPECT_EQ(pack(121), "$4.99");
    EXPECT_EQ(pack(122), "?");
    // The item keeps its lunar price, printed with a thousands separator, and the "$1.00" offered
    // by the platform is ignored.
    EXPECT_EQ(pack(110), "3,000");
}

TEST_F(StoreTopUpTest, AFractionalFuelRefillIsPricedByItsWholePart) {
    // 2.5 units are charged as 2, but the full 2.5 is added to the tank: 1 + 2.5 = 3.5. The wallet
    // holds just this price, so one refill empties it.
    const int32_t gems = game::Macro::fuelToStarGems(2);
    wallet()[CostVO::kCostTypeCurrency2] = gems;
    m_Harness.m_Services->m_Fuel = 1;
    EXPECT_TRUE(StoreManager::canBuyFuelRefill(2.5));
    EXPECT_TRUE(StoreManager::buyFuelRefill(2.5));
    EXPECT_DOUBLE_EQ(m_Harness.m_Services->m_Fuel, 3.5);
    EXPECT_EQ(m_Harness.m_Player->m_Changes,
              std::vector<std::string>{"2:" + std::to_string(-gems) + ":bought fuel from battle"});
    // With no gems left the refill is refused, the fuel stays at 3.5, and the single call logged
    // comes from this refusal.
    EXPECT_FALSE(StoreManager::buyFuelRefill(2.5));
    EXPECT_DOUBLE_EQ(m_Harness.m_Services->m_Fuel, 3.5);
    EXPECT_EQ(m_Harness.m_Services->m_Calls.size(), 1u);
}

} // namespace

#endif
