// The store as the game binds it at start-up, on the bundled content with a
// main player: each question below is answered by its default otherwise.

#ifdef VEX_HAVE_STANDIN

#include "engine/app/Globals.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/ModelServices.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/DDLRegistry.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/battle/BattleServices.h"
#include "game/GameServicesScope.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "managers/DataTableFixture.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "generated/io2/Io2Global.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventServices.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/loot/LootManager.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Config.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"
#include "managers/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::EventManager;
using managers::StoreManager;

// Asks the player, HUD, economy and loading services about the store and compares the answers with
// StoreManager's own state or the player's records. The fixture loads the bundled table, installs
// the game's bindings and prepares the definition steps without running them. A test runs them
// with startDefinitions, then creates the player with makeMainPlayer, because the services find
// the current player through static state. Item statuses and the player's store records appear
// only after the store's game-load call, so some tests check a question both before and after it.
// TearDown undoes the static state for the next test.
class StoreBindingTest : public vex::test::DataTableTest {
protected:
    // The order matters: the static managers and definitions are emptied first, then the table is
    // loaded, and only then are the bindings installed over it. A manager that gains static state
    // used here needs a reset in both SetUp and TearDown.
    void SetUp() override {
        DataTableTest::SetUp();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        managers::TimeManager::reset();
        // The clock starts from a fixed server time, so results do not depend on when the test
        // runs.
        managers::TimeManager::setServerTime(1000000);
        game::Player::reset();
        managers::SaveDataManager::reset();
        managers::TransactionManager::reset();
        managers::TransactionManager::init();
        game::Globals::playerID = 42;
        engine::Defs::current().reset();
        EventManager::reset();
        StoreManager::reset();
        managers::LootManager::reset();
        vex::test::loadContentTable();
        // The scope is created before the install and dropped in TearDown, so it spans the whole
        // time the game's bindings are in place.
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        // Only prepares the steps. The first test relies on the store still being reported as not
        // started at this point.
        managers::DefsStartupSteps::prepare();
    }
    // The dialogs, HUD and player go before the managers, the bindings before the definitions, and
    // the base fixture last, mirroring its place at the head of SetUp.
    void TearDown() override {
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        game::Player::reset();
        StoreManager::reset();
        EventManager::reset();
        managers::LootManager::reset();
        m_Services.reset();
        managers::TransactionManager::reset();
        managers::SaveDataManager::reset();
        managers::TimeManager::reset();
        game::Globals::playerID = -1;
        engine::Defs::current().reset();
        engine::DDLRegistry::reset();
        // The start-up steps also started managers the definitions do not hold.
        vex::test::resetStartupStepManagers();
        DataTableTest::TearDown();
    }

    // Runs the init of each step in the order the list gives, in one go instead of through a
    // loading screen. Needs the prepare() call from SetUp.
    static void startDefinitions() {
        for (const auto& step : managers::DefsStartupSteps::steps())
            step.init();
    }
    // Creates a main player with blob loading switched off and makes it the current one. Without
    // setPlayer the services, which take no player argument, would not see the balances a test
    // sets on the returned player.
    static game::Player::PlayerPtr makeMainPlayer() {
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        auto player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(player);
        return player;
    }

    // Held by pointer so that TearDown can end it at a chosen moment, before the definitions and
    // the base fixture are cleared.
    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(StoreBindingTest, TheLastLoadingStepWaitsForTheStoreAndAsksForTheSpecialOffers) {
    // Two separate services answer this question, so both are checked before and after the steps:
    // a binding missing from either one would show up here.
    EXPECT_FALSE(game::GameServices::get().storeInited());
    EXPECT_FALSE(game::PlayerServices::get().storeInited());
    startDefinitions();
    EXPECT_TRUE(game::GameServices::get().storeInited());
    EXPECT_TRUE(game::PlayerServices::get().storeInited());
    const auto player = makeMainPlayer();
    // The manager is picked by its name. This call is what gives the player store records:
    // afterwards item 101 is unlocked but unseen and has a record, while 108 is still locked.
    game::GameServices::get().managerGameLoadComplete("StoreManager");
    EXPECT_EQ(StoreManager::getStatus(101), StoreManager::kStatusUnlockedButUnseen);
    ASSERT_NE(player->getStoreItemData(101), nullptr);
    EXPECT_EQ(StoreManager::getStatus(108), StoreManager::kStatusLocked);
    // The load above may already have queued callbacks, so the test compares with this count
    // instead of with zero. The request for purchases must add exactly one.
    const size_t queued = managers::TransactionManager::callbackCount();
    game::GameServices::get().requestPurchases();
    EXPECT_EQ(managers::TransactionManager::callbackCount(), queued + 1);
}

TEST_F(StoreBindingTest, PlayerHudEconomyAndDefinitionsAskTheStore) {
    startDefinitions();
    const auto player = makeMainPlayer();
    const auto rock = game::PlayerServices::get().getStoreItemById(101);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(game::hud::HudServices::get().storeItemCostType(rt::Value(rock)),
              engine::vo::CostVO::kCostTypeCurrency);
    EXPECT_EQ(game::hud::HudServices::get().getBuyLunarItem().asObject(),
              std::static_pointer_cast<rt::Object>(StoreManager::getItemById(103)));
    EXPECT_EQ(game::hud::HudServices::get().getBuyStarGemsItem().asObject(),
              std::static_pointer_cast<rt::Object>(StoreManager::getItemById(120)));
    // The flame egg of rarity 1 is the first egg of the common sub-tab.
    EXPECT_EQ(managers::EconomyServices::get().storeEggPrice(1, 1), std::optional<double>(300));
    // No egg matches this pair, and the answer is an empty optional, so callers can tell "not
    // sold" from a price of 0.
    EXPECT_EQ(managers::EconomyServices::get().storeEggPrice(6, 6), std::nullopt);
    EXPECT_EQ(managers::EconomyServices::get().timeToCost(60)->value(), 1);
    // Star gems beside lunar are checked too; nectar, which the default took as free, as well.
    player->setGameVar("currency", 1000);
    player->setGameVar("currency2", 3);
    using Cost = engine::vo::CostVO;
    // A list is affordable only if each cost in it is. The 500 is covered by the balance of 1000,
    // but 10 of the second currency is more than the 3 held, so the whole list is refused.
    EXPECT_FALSE(managers::EconomyServices::get().hasCosts(
        {std::make_shared<Cost>(1, 500, -1), std::make_shared<Cost>(2, 10, -1)}));
    // The test gave the player no balance of this third type, so even a cost of 1 has to be
    // refused.
    EXPECT_FALSE(managers::EconomyServices::get().hasCosts({std::make_shared<Cost>(6, 1, -1)}));
    // Paying takes the amount from the same variable that was set above: 1000 - 400 = 600. The
    // hasCosts calls before it took nothing.
    managers::EconomyServices::get().payCosts({std::make_shared<Cost>(1, 400, -1)}, "test");
    EXPECT_EQ(player->currency(), 600);
    EXPECT_FALSE(game::PlayerServices::get().hasStoreItemsAtLevel(10)) << "no records before the load";
    // The level questions are answered from the player's records, not from the definitions, so
    // they change only with this call. Level 10 then has one item and level 11 still has none.
    StoreManager::onGameLoadComplete();
    EXPECT_EQ(player->getStoreItemsByLevel(10).size(), 1u);
    EXPECT_TRUE(game::PlayerServices::get().hasStoreItemsAtLevel(10));
    EXPECT_FALSE(game::PlayerServices::get().hasStoreItemsAtLevel(11));
}

TEST_F(StoreBindingTest, TheActionBarFindsATilesStoreItem) {
    startDefinitions();
    const auto player = makeMainPlayer();
    auto& hud = game::hud::HudServices::get();
    // Builds a real tile at the origin with a fresh build id. The lookup has to get from the tile
    // back to store item 101, the one that sells it.
    const auto rock =
        player->newBuildTableTile(engine::TileTag::getTagByID(6), engine::GameObj::getNewBuildUID(),
                                  std::make_shared<engine::IsoVec>(0, 0, 0));
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(hud.getStoreItemFromTile(rock).asObject(),
              std::static_pointer_cast<rt::Object>(StoreManager::getItemById(101)));
    // A missing tile gives a null value, so the caller needs no check of its own before asking.
    EXPECT_TRUE(hud.getStoreItemFromTile(nullptr).isNull());
}

TEST_F(StoreBindingTest, ATabsUnseenCountFollowsTheStatuses) {
    startDefinitions();
    makeMainPlayer();
    const auto resources = engine::WorldDefsNeighbours::current().getStoreTabByID(3);
    ASSERT_NE(resources, nullptr);
    // The tab already has items to show, yet none counts as unseen, because the statuses are not
    // set until the game-load call below.
    EXPECT_EQ(resources->getUnlockedAndUnseenItemCount(), 0);
    EXPECT_TRUE(resources->hasShownItems());
    StoreManager::onGameLoadComplete();
    EXPECT_EQ(resources->getUnlockedAndUnseenItemCount(), 8);
    // Seeing one item of the tab lowers its count by exactly one, from 8 to 7, with no further
    // refresh call.
    StoreManager::setSeenStoreItem(103);
    EXPECT_EQ(resources->getUnlockedAndUnseenItemCount(), 7);
    EXPECT_EQ(game::PlayerServices::get().getMainStoreItemsUnlockedAndUnseenCount(),
              StoreManager::getMainStoreItemsUnlockedAndUnseenCount());
    // The main count is above this tab's 7, so it covers more than this one tab.
    EXPECT_GT(StoreManager::getMainStoreItemsUnlockedAndUnseenCount(), 7);
}

TEST_F(StoreBindingTest, TheVipFlagOpensItsDialogAndCompletesAWatchedCondition) {
    startDefinitions();
    makeMainPlayer();
    // Done before the listener is added, so that the progress recorded below comes from the VIP
    // flag and not from loading.
    EventManager::onGameLoadComplete();
    auto conditions = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
    auto vip = std::make_shared<managers::vo::GameConditionVO>();
    // The condition asks for the promotion once, so a single switch of the flag is enough to
    // complete it.
    vip->m_Type = EventManager::kConditionVipPromotionUnderway;
    vip->m_Count = 1;
    conditions->items().emplace_back(vip);
    std::vector<int32_t> progress;
    // Collects each reported value. Comparing the whole list later also shows that the listener
    // was called exactly once.
    EventManager::addConditionListener([&progress](const gpu2d::events::Event*, int32_t, int32_t value,
                                                   const rt::Value&) { progress.push_back(value); },
                                       5, rt::Value(conditions));
    EXPECT_FALSE(managers::DialogManager::hasDialog());
    // One call through the player's service has three effects, checked in turn: the event service
    // reports the flag, the watched condition completes, and a dialog is waiting where there was
    // none.
    game::PlayerServices::get().setVipPromotionUnderway(true);
    EXPECT_TRUE(managers::EventServices::get().getVipPromotionUnderway());
    EXPECT_EQ(progress, (std::vector<int32_t>{EventManager::CONDITION_PROGRESS_COMPLETE}));
    EXPECT_TRUE(managers::DialogManager::hasDialog());
}

} // namespace

#endif
