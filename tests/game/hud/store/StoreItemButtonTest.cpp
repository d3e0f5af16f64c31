// The store's item button over the bundled art with a loaded main player:
// its reasons, fill text, currency icons and "new" marker, the dialogs a tap
// opens, and the buy and tab buttons.

#include "game/hud/pets/BeastInfoDialog.h"
#include "game/hud/buildings/ConfirmationDialogUpgradeBuilding.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/hud/buttons/BuyButton.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/store/ConfirmationDialogUseStarGems.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "game/hud/store/StoreItemButton.h"
#include "game/hud/store/StoreMain.h"
#include "game/hud/store/StoreTabButton.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "game/hud/HomeScreenFixture.h"
#include "game/hud/HudCreationManager.h"
#include "generated/io2/StoreItemSaveData.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/session/TimeManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "managers/ui/DialogManager.h"
#include "engine/util/Utils.h"
#include "managers/loot/LootManager.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Vector.h"

#include "engine/creatures/MonsterTag.h"
#include "engine/defs/vo/StoreTabItemVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/objects/GameObj.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/session/PlayfieldBindings.h"
#include "game/session/TutorialBindings.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/platform/AppStoreExtension.h"
#include "rt/platform/FakeAppStoreExtension.h"
#include "support/BundledContent.h"
#include "support/ManualClock.h"
#include "managers/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::RewardTag;
using engine::vo::CostVO;
using game::hud::HudVariableManager;
using game::hud::StoreItemButton;
using managers::vo::StoreItemVO;
namespace dlg = game::hud::dialog;

// Makes an item by hand, without the store's definitions. The costs keep the order given, which
// matters because the button goes by the first cost. With no costs the list is empty rather than
// null, and a reward type of 0 likewise leaves an empty reward list. The defaults give 25 dust as
// a game variable.
std::shared_ptr<StoreItemVO> itemOf(int32_t id, std::vector<std::pair<uint32_t, int32_t>> costs,
                                    int32_t rewardType = RewardTag::kRewardTypeGameVar,
                                    std::string gameVar = "dust", int32_t rewardValue = 25) {
    auto item = std::make_shared<StoreItemVO>();
    item->id = id;
    item->name = "item_" + std::to_string(id);
    // With -1 no quantity limit stops the purchase, so one item can be bought repeatedly in a
    // test. The limit test further down uses 1 instead.
    item->m_Limit = -1;
    auto rewards = rt::VectorObject::create(RewardTag::kAlias);
    if (rewardType != 0) {
        auto reward = std::make_shared<RewardTag>();
        reward->m_Type = rewardType;
        reward->m_GameVar = gameVar;
        reward->m_Value = rewardValue;
        // The number goes in as value and as id, because kinds of reward differ in which one
        // carries it: a tile reward, for example, names its tile in the id.
        reward->m_Id = rewardValue;
        rewards->push(rt::Value(reward));
    }
    item->m_Rewards = rt::Value(rewards);
    auto list = rt::VectorObject::create(CostVO::kAlias);
    for (const auto& [type, value] : costs)
        list->push(rt::Value(std::make_shared<CostVO>(type, value)));
    item->m_Costs = rt::Value(list);
    return item;
}

// Appends one condition and creates the list at the first call. The order of calls is the order in
// which the button checks them. Only type and count are filled in, so a condition that concerns a
// tile needs its m_TileId set by the caller afterwards.
void addCondition(StoreItemVO& item, const char* type, double count) {
    if (item.m_Conditions.isNullish())
        item.m_Conditions = rt::Value(rt::VectorObject::create(managers::vo::GameConditionVO::kAlias));
    auto condition = std::make_shared<managers::vo::GameConditionVO>();
    condition->m_Type = type;
    condition->m_Count = count;
    item.m_Conditions.as<rt::VectorObject>()->push(rt::Value(condition));
}

// Draws one store button at a time over a home screen with a loaded player and records each dialog
// handed over. A test makes an item with itemOf, gets its button from button(), then reads the
// art's children through shown, text and reason, or taps and compares m_Dialogs. Later fixtures
// build on it with the bundled content.
class StoreItemButtonTest : public vex::test::HomeScreenFixture {
protected:
    void SetUp() override {
        HomeScreenFixture::SetUp();
        // Short texts that the expectations below can be read from: %1 is replaced by the value,
        // so "Level %1" with 30 gives "Level 30", and the abbreviations "m" and "s" give "50m
        // 00s".
        load({{"gameVarCapFuel", {{30}}}},
             {{"time_available_in", "Available in %1"},
              {"player_level_to_purchase", "Level %1"},
              {"max_quantity_to_purchase", "Maximum reached"},
              {"own_tile_to_purchase", "Own a %1 first"},
              {"time_abbreviated_minutes", "m"},
              {"time_abbreviated_seconds", "s"},
              {"store_lock_complete_tutorial", "Finish the tutorial"},
              {"cosmicdust", "Cosmic Dust"},
              {"infodialog_20_info", "Not enough star gems"}});
        managers::TimeManager::postInit();
        // A lunar cap above every price here: the shortfall dialog, not the cap's notice.
        m_Hud->m_MaxCurrency = 1000000;
        // Each dialog is noted at the moment it is handed over, as its class name followed by its
        // arguments. The callback captures this fixture, so TearDown has to remove it before the
        // fixture goes.
        game::hud::HudCreationManager::setHandOverObserver([this](const dlg::Dialog& dialog, bool) {
            m_Dialogs.push_back(dialog.dialogClassName() + rendered(dialog));
            // The observer gets a const dialog, but the tests press its buttons, hence the cast.
            // The pointer owns nothing and is good only until DialogManager::reset empties the
            // queue.
            m_LastDialog = const_cast<dlg::Dialog*>(&dialog);
        });
    }
    void TearDown() override {
        // Removed first, so that nothing the clean-up below does can be recorded in a fixture that
        // is being taken down.
        game::hud::HudCreationManager::setHandOverObserver(nullptr);
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        managers::DialogManager::reset();
        HomeScreenFixture::TearDown();
    }
    // Gives the text that follows the class name in m_Dialogs. Pending dialogs list their
    // arguments, each after a space, and a built star-gem notice gives its shown text, as in
    // "InsufficientFundsStargemsDialog Not enough star gems". Any other dialog adds nothing, so
    // its entry is the bare class name.
    static std::string rendered(const dlg::Dialog& dialog) {
        const std::vector<rt::Value>* arguments = nullptr;
        if (auto* pending = dynamic_cast<const dlg::PendingDialog*>(&dialog))
            arguments = &pending->arguments();
        else if (auto* confirmation = dynamic_cast<const dlg::PendingConfirmationDialog*>(&dialog))
            arguments = &confirmation->arguments();
        // A built star-gem notice: the text it shows.
        if (auto* notice = dynamic_cast<const dlg::InsufficientFundsStargemsDialog*>(&dialog))
            return " " + notice->infoText();
        if (!arguments)
            return "";
        std::string text;
        for (const auto& argument : *arguments) {
            text += ' ';
            // Functions and objects have no fixed text to compare, so a marker stands in their
            // place and the entry still shows how many arguments there were.
            if (argument.as<rt::Function>())
                text += "fn";
            else if (argument.isObject())
                text += "{...}";
            else
                text += argument.toString();
        }
        return text;
    }
    // The button over an instance bound to the item, first drawn.
    std::shared_ptr<StoreItemButton> button(const std::shared_ptr<StoreItemVO>& item) {
        // The previous button is cleaned up before the shared key is bound to another item, so no
        // old button is left on the page with the new item's data.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        // "R" and "it" are the names on the way down to the button. The value is set before the
        // build because the first draw already reads it, and null is stored for a missing item so
        // that an earlier item does not remain.
        HudVariableManager::addToHash("R.it.storeItem", item ? rt::Value(item) : rt::Value::null());
        return build<StoreItemButton>("StoreItemButtonMC");
    }
    static std::shared_ptr<rt::DisplayObject> child(const StoreItemButton& button, const char* name) {
        auto* container = button.getDisplayAsContainer();
        return container ? container->getChildByName(name) : nullptr;
    }
    // A child missing from the art reads as not shown, the same as an invisible one. The
    // expectations of true are therefore the ones that also prove the child exists.
    static bool shown(const StoreItemButton& button, const char* name) {
        const auto display = child(button, name);
        return display && display->visible();
    }
    // Gives "(hidden)" for a missing or invisible text, which keeps it apart from a visible but
    // blank reason. The limit test relies on that difference and expects a single space.
    static std::string reason(const StoreItemButton& button) {
        const auto reasonText = text(button, "reason");
        return reasonText && reasonText->getDisplay()->visible() ? reasonText->getText() : "(hidden)";
    }
    // Asks the shared timer whether it has a listener of this type, not whose it is. The answer
    // speaks for one button only while no other is alive, which button() sees to by cleaning up
    // the last one.
    static bool timerListened() {
        const auto& timer = managers::TimeManager::secondTimer();
        return timer && timer->hasEventListener(StoreItemButton::kSecondTimerType);
    }

    std::vector<std::string> m_Dialogs;
    // The last dialog handed over; it stays queued (the test stage has no dialog layer).
    dlg::Dialog* m_LastDialog = nullptr;
};

// The cooldown is driven by moving the recorded purchase time rather than the clock. It goes
// through three states: 50 minutes left, over, and running again, the last so that clean-up has a
// listener to remove.
TEST_F(StoreItemButtonTest, ACooldownCountsDownEachSecondAndEndsWithItsListener) {
    auto item = itemOf(2602, {{CostVO::kCostTypeCurrency, 50}});
    // The third argument counts hours, so the cooldown is 3600 seconds. A purchase 600 seconds ago
    // leaves 3000, which is shown as 50m 00s.
    item->m_PurchaseCooldown = std::make_shared<engine::vo::TimeLengthVO>(0, 0, 1);
    const double now = managers::TimeManager::getServerTime();
    m_Player->addStoreItemData(2602)->setLastPurchaseTime(static_cast<int32_t>(now) - 600);
    auto it = button(item);
    ASSERT_TRUE(it);
    EXPECT_EQ(reason(*it), "Available in 50m 00s");
    EXPECT_FALSE(it->m_ButtonEnabled);
    EXPECT_TRUE(timerListened());
    // A second redraw adds no second listener: one tick redraws once.
    redraw(*it);
    EXPECT_TRUE(timerListened());

    // Bought 3600 seconds ago, nothing is left of the hour, and zero counts as over. Cutting the
    // time to whole seconds can only make the purchase look older, never newer.
    m_Player->getStoreItemData(2602)->setLastPurchaseTime(static_cast<int32_t>(now) - 3600);
    redraw(*it);
    EXPECT_EQ(reason(*it), "(hidden)");
    EXPECT_TRUE(it->m_ButtonEnabled);
    EXPECT_FALSE(timerListened()) << "the cooldown is over: the listener goes";

    m_Player->getStoreItemData(2602)->setLastPurchaseTime(static_cast<int32_t>(now) - 10);
    redraw(*it);
    EXPECT_TRUE(timerListened());
    m_Root->cleanup();
    m_Root.reset();
    EXPECT_FALSE(timerListened()) << "clean-up removes it too";
}

// Walks the reasons that can block a purchase and checks where each one appears. An unmet player
// level is told beside the lock in playerReason, while other reasons use the plain reason text, so
// an item blocked in both ways can show both.
TEST_F(StoreItemButtonTest, ReasonsLocksAndTheItemWithoutAPrice) {
    struct Case {
        const char* name;
        std::shared_ptr<StoreItemVO> item;
        const char* reason;
        bool enabled;
        bool lock;
    };
    auto levelLocked = itemOf(2606, {{CostVO::kCostTypeCurrency, 10}});
    addCondition(*levelLocked, "player level", 30);
    // Differs from the item above only in its price of 1. A first cost of exactly 1 makes the
    // button say "Maximum reached", and the level lock is shown along with it.
    auto levelLockedAtOne = itemOf(2606, {{CostVO::kCostTypeCurrency, 1}});
    addCondition(*levelLockedAtOne, "player level", 30);
    // Two conditions not met: the first in list order decides.
    auto tileThenLevel = itemOf(2609, {{CostVO::kCostTypeCurrency, 10}});
    // This condition names no tile, so %1 is replaced by an empty name and the expected text has
    // two spaces: "Own a  first". The unmet level behind it shows no lock, since checking stops at
    // the first unmet condition.
    addCondition(*tileThenLevel, "own tile", 1);
    addCondition(*tileThenLevel, "player level", 30);
    const Case cases[] = {
        {"nothing blocking", itemOf(2601, {{CostVO::kCostTypeCurrency, 100}}), "(hidden)", true, false},
        {"player level 30", levelLocked, "(hidden)", false, true},
        {"level and a first cost of 1", levelLockedAtOne, "Maximum reached", false, true},
        {"own tile, then level", tileThenLevel, "Own a  first", false, false},
        {"first cost of 1", itemOf(2610, {{CostVO::kCostTypeCurrency, 1}}), "Maximum reached", false, false},
        // Without costs the quantity step reads nothing, and nothing crashes.
        {"no price", itemOf(2601, {}), "(hidden)", true, false},
        {"no rewards", itemOf(2611, {{CostVO::kCostTypeCurrency, 100}}, 0), "(hidden)", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto it = button(c.item);
        ASSERT_TRUE(it);
        EXPECT_EQ(reason(*it), c.reason);
        EXPECT_EQ(it->m_ButtonEnabled, c.enabled);
        EXPECT_EQ(shown(*it, "playerLock"), c.lock);
        EXPECT_EQ(shown(*it, "playerReason"), c.lock);
        if (c.lock)
            EXPECT_EQ(text(*it, "playerReason")->getText(), "Level 30");
        EXPECT_FALSE(shown(*it, "timesTwo"));
    }
}

// The cost list is empty here, so there is no first cost to choose an icon by. The info button
// stays because what hides it is a first cost in lunar or a dust fill, and this item has neither.
TEST_F(StoreItemButtonTest, AnItemWithoutAGamePriceShowsNoCurrencyIconAndKeepsTheInfoButton) {
    // A star-gem pack sold for money: its price is the platform store's, in no game currency.
    auto it = button(itemOf(2601, {}, RewardTag::kRewardTypeGameVar, "currency2", 100));
    ASSERT_TRUE(it);
    for (const char* icon : {"lunarCoin", "starGem", "token"})
        EXPECT_FALSE(shown(*it, icon)) << icon << ": the art shows it unless hidden";
    ASSERT_TRUE(it->infoButton());
    EXPECT_TRUE(it->infoButton()->getDisplay()->visible());
}

TEST_F(StoreItemButtonTest, TheCurrencyIconIsTheFirstCostsAndLunarHidesTheInfoButton) {
    struct Case {
        uint32_t type;
        const char* icon;
        bool info;
    };
    // Dust has no icon of its own in this art. Its empty name matches none of the three icons, so
    // the loop below then requires all of them to be hidden.
    const Case cases[] = {{CostVO::kCostTypeCurrency, "lunarCoin", false},
                          {CostVO::kCostTypeCurrency2, "starGem", true},
                          {CostVO::kCostTypeChallengeToken, "token", true},
                          {CostVO::kCostTypeDust, "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto it = button(itemOf(2601, {{c.type, 100}}));
        ASSERT_TRUE(it);
        for (const char* icon : {"lunarCoin", "starGem", "token"})
            EXPECT_EQ(shown(*it, icon), std::string(icon) == c.icon) << icon;
        ASSERT_TRUE(it->infoButton());
        EXPECT_EQ(it->infoButton()->getDisplay()->visible(), c.info);
    }
}

// For a fill reward the value is a percentage of what the player can hold: 50 here matches the
// fraction 0.5 passed to getFillAmount. The first cost is in star gems, which alone would keep the
// info button, so it is the fill that hides it.
TEST_F(StoreItemButtonTest, ADustFillShowsItsAmountWithTheCurrencyWordAndHidesTheInfoButton) {
    auto it = button(itemOf(2608, {{CostVO::kCostTypeCurrency2, 30}}, RewardTag::kRewardTypeFill, "dust", 50));
    ASSERT_TRUE(it);
    // Asked of the loot manager instead of written as a number, so the test checks the commas and
    // the currency word and does not depend on how much dust the player can hold.
    const int32_t amount = managers::LootManager::getFillAmount("dust", 0.5);
    EXPECT_EQ(text(*it, "storeItemFill")->getText(), engine::Utils::numberWithCommas(amount) + " Cosmic Dust");
    EXPECT_FALSE(it->infoButton()->getDisplay()->visible());
}

// The button remembers at its creation whether the item was new. Changing the player's record
// later does not take the marker from that button, but the next button made for the same item
// reads the new state and shows none.
TEST_F(StoreItemButtonTest, TheNewMarkerShowsForAnUnseenItemForTheButtonsLifeAndNotForASeenOne) {
    m_Player->addStoreItemData(2601)->setState(managers::StoreManager::kStatusUnlockedButUnseen);
    auto it = button(itemOf(2601, {{CostVO::kCostTypeCurrency, 100}}));
    ASSERT_TRUE(it);
    EXPECT_TRUE(it->firstTimeSeen());
    EXPECT_TRUE(shown(*it, "newIndicator"));
    m_Player->getStoreItemData(2601)->setState(managers::StoreManager::kStatusUnlocked);
    redraw(*it);
    EXPECT_TRUE(shown(*it, "newIndicator")) << "still shown at the same button's next redraw";

    auto seen = button(itemOf(2601, {{CostVO::kCostTypeCurrency, 100}}));
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->firstTimeSeen());
    EXPECT_FALSE(shown(*seen, "newIndicator"));
}

// A first cost of 1 serves to get a disabled button. Greying is done with a filter on each direct
// child, so a child without filters is still in colour, and enabling the button has to take the
// filters off again.
TEST_F(StoreItemButtonTest, GreyingLeavesThePriceReasonAndLockInColour) {
    auto it = button(itemOf(2610, {{CostVO::kCostTypeCurrency, 1}}));
    ASSERT_TRUE(it);
    ASSERT_FALSE(it->m_ButtonEnabled);
    auto* container = it->getDisplayAsContainer();
    for (int index = 0; index < container->numChildren(); ++index) {
        const auto& display = container->getChildAt(index);
        const std::string& name = display->name();
        // The price is found by its binding name: the part before the dollar sign is the variable
        // and the part after it the method that supplies the text.
        const bool kept = name == "reason" || name == "storeItem$getStoreItemCost" || name == "playerReason" ||
                          name == "playerLock";
        EXPECT_EQ((display->filterCount() == 0), kept) << name;
    }
    it->enable();
    for (int index = 0; index < container->numChildren(); ++index)
        EXPECT_TRUE(container->getChildAt(index)->filterCount() == 0);
}

// Shows which dialog the first tap leads to with 0 lunar and 20 star gems. The expansion dialog
// comes before any check of funds, and a price in star gems is confirmed even though 20 does not
// cover 50.
TEST_F(StoreItemButtonTest, ATapOpensTheDialogOfTheItemsFirstCostOrReward) {
    m_Player->m_PlayerSaveData->setCurrency(0);
    m_Player->m_PlayerSaveData->setCurrency2(20);
    struct Case {
        const char* name;
        std::shared_ptr<StoreItemVO> item;
        std::vector<std::string> dialogs;
    };
    // In the case with dust first, the dust cost opens nothing and the lunar cost behind it
    // decides: 300 against 0 held gives the shortfall dialog. With dust alone there is nothing
    // left to decide by, so no dialog opens.
    const Case cases[] = {
        {"expansion", itemOf(2612, {{CostVO::kCostTypeCurrency, 100}}, RewardTag::kRewardTypeExpansion),
         {"ExpansionPurchaseDialog"}},
        {"star gems, held or not", itemOf(2603, {{CostVO::kCostTypeCurrency2, 50}}),
         {"ConfirmationDialogUseStarGems"}},
        {"lunar 300 unaffordable", itemOf(2613, {{CostVO::kCostTypeCurrency, 300}}),
         {"InsufficientFundsLunarDialog"}},
        {"dust first, then lunar", itemOf(2614, {{CostVO::kCostTypeDust, 5}, {CostVO::kCostTypeCurrency, 300}}),
         {"InsufficientFundsLunarDialog"}},
        {"dust only", itemOf(2615, {{CostVO::kCostTypeDust, 5}}), {}},
        {"tokens", itemOf(2604, {{CostVO::kCostTypeChallengeToken, 3}}), {"InfoDialog"}},
        {"no price, not a star-gem pack", itemOf(2616, {}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto it = button(c.item);
        ASSERT_TRUE(it);
        m_Dialogs.clear();
        rt::MouseEvent tap(rt::MouseEvent::kClick);
        // Called directly instead of through a player's press, so neither the button's enabled
        // state nor the lock against double presses gets in the way from case to case.
        it->onItemClick(tap);
        EXPECT_EQ(m_Dialogs, c.dialogs);
        // Empties the queue so that a dialog of one case does not hold back or mix with those of
        // the next.
        managers::DialogManager::reset();
    }
}

// Two purchases from one button at 100 lunar each: 1000 becomes 900, then 800. The button shares
// the item with the test, so clearing the message tag between the taps takes effect without
// building a new button.
TEST_F(StoreItemButtonTest, AnAffordableItemIsBoughtOnTheFirstTapAndItsMessageFollows) {
    m_Player->m_PlayerSaveData->setCurrency(1000);
    auto item = itemOf(2607, {{CostVO::kCostTypeCurrency, 100}}, RewardTag::kRewardTypeGameVar, "dust", 25);
    item->m_PurchaseMessageTag = "store_item_2607_message";
    item->m_PurchaseMessageTitleTag = "store_item_2607_title";
    auto it = button(item);
    ASSERT_TRUE(it);
    m_Dialogs.clear();
    rt::MouseEvent tap(rt::MouseEvent::kClick);
    it->onItemClick(tap);
    EXPECT_EQ(m_Player->currency(), 900);
    EXPECT_EQ(m_Dialogs, std::vector<std::string>{"InfoDialog"}) << "no confirmation, then the item's message";

    // Without a message nothing follows the purchase.
    item->m_PurchaseMessageTag.clear();
    m_Dialogs.clear();
    it->onItemClick(tap);
    // The title tag is still set at this point, so it is the message tag alone that decides
    // whether a dialog follows.
    EXPECT_EQ(m_Player->currency(), 800);
    EXPECT_TRUE(m_Dialogs.empty());
}

// The confirmation comes before the check of funds. With 20 star gems against a price of 50,
// declining ends there, and agreeing leads to the shortfall notice. In both cases the balance
// stays at 20.
TEST_F(StoreItemButtonTest, AStarGemConfirmationDeclinedDoesNothingAndAgreedTellsOfTheShortfall) {
    m_Player->m_PlayerSaveData->setCurrency2(20);
    auto it = button(itemOf(2603, {{CostVO::kCostTypeCurrency2, 50}}, RewardTag::kRewardTypeGameVar, "dust", 100));
    ASSERT_TRUE(it);
    rt::MouseEvent tap(rt::MouseEvent::kClick);
    for (const int32_t answer : {0, 1}) {
        SCOPED_TRACE(answer);
        m_Dialogs.clear();
        it->onItemClick(tap);
        // Looked up again after each tap, because each tap opens a new confirmation and the
        // earlier pointer belongs to a dialog already answered.
        auto* confirmation = dynamic_cast<dlg::ConfirmationDialogUseStarGems*>(m_LastDialog);
        ASSERT_TRUE(confirmation);
        const auto& button = answer == 0 ? confirmation->declineButton() : confirmation->acceptButton();
        ASSERT_TRUE(button);
        button->trigger();
        const std::vector<std::string> expected =
            answer == 0 ? std::vector<std::string>{"ConfirmationDialogUseStarGems"}
                        : std::vector<std::string>{"ConfirmationDialogUseStarGems",
                                                   "InsufficientFundsStargemsDialog Not enough star gems"};
        EXPECT_EQ(m_Dialogs, expected);
        EXPECT_EQ(m_Player->getCurrency2(), 20) << "nothing paid";
    }
}

// Item 24 is one the button points a tutorial at when it is drawn. Clean-up withdraws the habitat
// and the breeder target alike, whichever of them this button had set.
TEST_F(StoreItemButtonTest, TheInfoButtonTellsOfTheItemAndTheTutorialTargetsGoAtCleanUp) {
    auto it = button(itemOf(24, {{CostVO::kCostTypeCurrency2, 10}}));
    ASSERT_TRUE(it);
    m_Dialogs.clear();
    it->infoButton()->trigger();
    EXPECT_EQ(m_Dialogs, std::vector<std::string>{"InfoDialog"});
    const auto& calls = m_Hud->m_Calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "addTutorialTarget store habitat button"), calls.end());
    m_Hud->m_Calls.clear();
    m_Root->cleanup();
    m_Root.reset();
    EXPECT_EQ(m_Hud->m_Calls, (std::vector<std::string>{"removeTutorialTarget store habitat button null",
                                                        "removeTutorialTarget store breeder button null"}));
    // The local pointer keeps the button alive after its tree is gone. Its reward is dust and not
    // a tile, so there is no construction time to give.
    EXPECT_EQ(it->timeToConstruct(), "") << "no tile item";
}

// Builds the buy button twice: first with nothing bound under its key, which hides it, then with
// an item. The variable is set between the two builds because visibility is decided when the
// button is drawn.
TEST_F(StoreItemButtonTest, TheBuyButtonShowsOnlyWithAnItemAndTheTabHidesItsMarker) {
    auto none = build<game::hud::BuyButton>("BuyButtonMC");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->getDisplay()->visible());
    m_Root->cleanup();
    HudVariableManager::addToHash("R.it.storeItem", rt::Value(itemOf(103, {{CostVO::kCostTypeCurrency2, 10}})));
    auto bought = build<game::hud::BuyButton>("BuyButtonMC");
    ASSERT_TRUE(bought);
    EXPECT_TRUE(bought->getDisplay()->visible());
    m_Dialogs.clear();
    bought->trigger();
    EXPECT_EQ(m_Dialogs, std::vector<std::string>{"StoreDialog"});
    m_Root->cleanup();

    auto tab = build<game::hud::StoreTabButton>("StoreTabButtonMC");
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->getDisplayAsContainer()->getChildByName("newIndicator")->visible());
}

// ---- over the bundled content: buildings, creatures, tutorials and the store's tabs ----

// The game's economy, with the tile selection a beast's placement starts held by the test.
class StoreTestEconomy : public game::GameEconomyServices {
public:
    // Stands in for choosing a tile on the map. It keeps the callbacks and answers true, meaning
    // that a selection began, so the test itself plays the player's tap by calling m_Complete with
    // a tile or with null. The check of valid tiles is ignored, so the test must pass a suitable
    // tile.
    bool startTileSelect(TileValidate, TileChosen complete, std::function<void()> cancel, TileChosen, int32_t,
                         const rt::Value&) override {
        ++m_Selections;
        m_Complete = std::move(complete);
        m_Cancel = std::move(cancel);
        return true;
    }
    // Lets a test see that exactly one placement began, which the stored callbacks alone could not
    // show.
    int m_Selections = 0;
    TileChosen m_Complete;
    std::function<void()> m_Cancel;
};

// Repeats the button tests' set-up and then replaces their few texts with the bundled definitions,
// so items, buildings, creatures and tabs are the game's own. buttonInDialog puts a bundled item's
// button inside a dialog that a purchase can close, and tap presses it as a player does. The
// economy and the platform store are replaced by objects the test can inspect.
class StoreItemContentTest : public StoreItemButtonTest {
protected:
    // These ids have to exist in the bundled definitions. If the content changes, the names,
    // prices and creature ids expected below change with it.
    static constexpr int32_t kHabitatTile = 306;
    static constexpr int32_t kLaboratoryTile = 311;
    static constexpr int32_t kHabitatUpgradeItem = 110;
    static constexpr int32_t kDustItem = 2601;
    static constexpr int32_t kBeastItem = 2605;
    static constexpr int32_t kStarGemPack = 121;

    void SetUp() override {
        // Set before the base set-up, so whatever reads the time there already sees the same fixed
        // start in each run.
        m_Clock->setTime(10000);
        StoreItemButtonTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        vex::test::loadContentTable();
        // The base set-up has loaded its own short texts. They are dropped here so that names and
        // reasons come from the content table just loaded.
        managers::LocalizationManager::reset();
        managers::LocalizationManager::init();
        // The steps run in the order of the game's own start, since later definitions may refer to
        // earlier ones.
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
        managers::BuildingManager::reset();
        managers::BuildingManager::init();
        // Tiles find their building's definition through this function, so it is set once the
        // building manager has been filled and before a test creates a tile.
        engine::Tile::setBuildingTagLookup([](int32_t id) { return managers::BuildingManager::getTag(id); });
        engine::GameObj::initLevelUIDs();
        game::installTutorialBindings();
        m_Economy = std::make_shared<StoreTestEconomy>();
        // The services replaced here are kept so that TearDown can hand them back.
        m_PreviousEconomy = managers::EconomyServices::install(m_Economy);
        m_AppStore = std::make_shared<rt::FakeAppStoreExtension>();
        m_AppStore->deferred = true;
        rt::AppStoreExtension::install(m_AppStore);
    }
    void TearDown() override {
        // The button goes first, while the store, the buildings and the services it uses are still
        // in place. The base TearDown comes last and finds m_Root already empty, so it does not
        // clean up a second time.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        m_Dialog.reset();
        rt::AppStoreExtension::install(nullptr);
        managers::EconomyServices::install(std::move(m_PreviousEconomy));
        managers::StoreManager::reset();
        managers::BuildingManager::reset();
        engine::Tile::reset();
        // The start-up steps also started managers the definitions do not hold.
        vex::test::resetStartupStepManagers();
        StoreItemButtonTest::TearDown();
    }
    // The button of a bundled item inside a dialog, first drawn.
    std::shared_ptr<StoreItemButton> buttonInDialog(int32_t itemId) {
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        const auto item = managers::StoreManager::getItemById(itemId);
        EXPECT_TRUE(item) << itemId;
        HudVariableManager::addToHash("R.it.storeItem", rt::Value(item));
        auto instance = art::ArtLibrary::create("StoreItemButtonMC");
        instance->setName("it");
        auto sprite = rt::Sprite::create();
        sprite->setName("R");
        sprite->addChild(instance);
        m_Stage->addChild(sprite);
        // The root is a real dialog here, unlike in button(), because a successful purchase or a
        // started placement closes the dialog around the button, and the tests check isClosed.
        m_Dialog = game::hud::HudElement::create<dlg::Dialog>(sprite, nullptr);
        // Both members share the one dialog: m_Root serves the common helpers and the clean-up,
        // and m_Dialog keeps it reachable after m_Root is dropped.
        m_Root = m_Dialog;
        game::hud::HudManager::update();
        return m_Root->children().empty() ? nullptr
                                          : std::dynamic_pointer_cast<StoreItemButton>(m_Root->children()[0]);
    }
    // A tap at the button's middle the way a finger goes, past the lock against double presses.
    void tap(StoreItemButton& button) {
        // Without this step and the reset below, a second tap in the same test could be swallowed
        // by the lock and the test would fail for the wrong reason.
        m_Clock->advance(1000);
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(button.pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    }
    // A closed dialog has cleaned its tree up.
    void forgetClosedDialog() {
        // Drops m_Root so that the next buttonInDialog or TearDown does not clean the same tree up
        // again. A dialog that is still open is left alone and gets its clean-up there.
        if (m_Dialog && m_Dialog->isClosed())
            m_Root.reset();
    }
    // Makes an item that gives a tile, with the tile's id in the reward's id. Unlike itemOf it
    // leaves the costs unset, so a test that needs a price adds the list itself.
    std::shared_ptr<StoreItemVO> tileItem(int32_t id, int32_t tile) {
        auto item = std::make_shared<StoreItemVO>();
        item->id = id;
        item->m_Limit = -1;
        auto rewards = rt::VectorObject::create(RewardTag::kAlias);
        auto reward = std::make_shared<RewardTag>();
        reward->m_Type = RewardTag::kRewardTypeTile;
        reward->m_Id = tile;
        rewards->push(rt::Value(reward));
        item->m_Rewards = rt::Value(rewards);
        return item;
    }

    // A clock that moves only when a test advances it, so cooldowns, construction times and the
    // press lock do not depend on how fast the test runs.
    vex::test::ManualClock::Installed m_Clock;
    std::shared_ptr<StoreTestEconomy> m_Economy;
    std::shared_ptr<managers::EconomyServices> m_PreviousEconomy;
    std::shared_ptr<rt::FakeAppStoreExtension> m_AppStore;
    std::shared_ptr<dlg::Dialog> m_Dialog;
};

TEST_F(StoreItemContentTest, ANewItemIsMarkedSeenAndKeepsItsMarkerForTheButtonsLife) {
    const auto item = managers::StoreManager::getItemById(kDustItem);
    ASSERT_TRUE(item);
    m_Player->addStoreItemData(kDustItem)->setState(managers::StoreManager::kStatusUnlockedButUnseen);
    // The state is held twice, in the player's record and on the item. Both are set to unseen, so
    // that the checks after the draw prove the button's own change.
    item->m_ProgressStatus = managers::StoreManager::kStatusUnlockedButUnseen;
    auto it = buttonInDialog(kDustItem);
    ASSERT_TRUE(it);
    EXPECT_EQ(m_Player->getStoreItemData(kDustItem)->getState(), managers::StoreManager::kStatusUnlocked)
        << "marked seen";
    EXPECT_FALSE(managers::StoreManager::isUnlockedAndUnseen(kDustItem));
    EXPECT_TRUE(it->firstTimeSeen());
    EXPECT_TRUE(shown(*it, "newIndicator"));
    redraw(*it);
    EXPECT_TRUE(shown(*it, "newIndicator")) << "still shown at the same button's next redraw";

    auto seen = buttonInDialog(kDustItem);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->firstTimeSeen());
    EXPECT_FALSE(shown(*seen, "newIndicator"));
}

// Follows a tap on an upgrade item to its confirmation. The player has lunar to spare and the
// habitat may be scheduled, so neither funds nor a busy building can lead to another dialog.
TEST_F(StoreItemContentTest, ABuildingUpgradeConfirmsWithTheBuildingToUpgrade) {
    m_Player->m_PlayerSaveData->setCurrency(100000);
    const auto habitat = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kHabitatTile),
                                                     engine::GameObj::getNewBuildUID(),
                                                     std::make_shared<engine::IsoVec>(2, 3, 0));
    ASSERT_TRUE(habitat);
    // Marks the habitat as free to take a job; it is the building the confirmation is then
    // expected to name.
    m_Services->m_CanSchedule.insert(habitat->luid());
    auto it = buttonInDialog(kHabitatUpgradeItem);
    ASSERT_TRUE(it);
    m_Dialogs.clear();
    tap(*it);
    ASSERT_EQ(m_Dialogs, std::vector<std::string>{"ConfirmationDialogUpgradeBuilding"});
    auto* confirmation = dynamic_cast<dlg::ConfirmationDialogUpgradeBuilding*>(m_LastDialog);
    ASSERT_TRUE(confirmation);
    // The dialog carries its tile wrapped as a value, so it is unwrapped to compare it with the
    // very habitat created above.
    EXPECT_EQ(game::hud::TileValue::unwrap(confirmation->m_TargetTile), habitat)
        << "the tile getBuildingToUpgrade gives";
}

// The habitat upgrade item costs what the first habitat's upgrade job from
// level 1 costs, in lunar, with the coin beside it.
TEST_F(StoreItemContentTest, TheHabitatUpgradeShowsThePriceOfTheHabitatsFirstUpgrade) {
    const auto habitat = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kHabitatTile),
                                                     engine::GameObj::getNewBuildUID(),
                                                     std::make_shared<engine::IsoVec>(2, 3, 0));
    ASSERT_TRUE(habitat);
    habitat->setBuildingData(m_Player->createBuildingData(habitat->luid(), 244));
    // Upgrades count from 0, so 0 is the habitat's level 1, the one whose upgrade is priced below.
    ASSERT_EQ(habitat->buildingData()->upgrade(), 0);
    // The building jobs the item's price comes from, as the game answers them.
    struct Installed {
        std::shared_ptr<game::PlayerServices> previous =
            game::PlayerServices::install(std::make_shared<game::PlayfieldPlayerServices>());
        // The destructor puts the previous services back, even when one of the assertions below
        // leaves the test early.
        ~Installed() { game::PlayerServices::install(std::move(previous)); }
    } services;
    // The expected price is asked of the building manager, so it follows the content. An idle slot
    // is passed because no job is running on the habitat.
    const auto costs = managers::BuildingManager::getCostsForAppointment(
        habitat, managers::BuildingManager::kAppointmentTypeUpgrade, managers::BuildingManager::kAppointmentSlotIdle,
        {});
    ASSERT_TRUE(costs && !costs->empty()) << "the habitat's level 1 is priced";
    // The coin is expected beside the price further down, which holds only if the job's first cost
    // is in lunar.
    ASSERT_EQ(costs->front()->m_Type, CostVO::kCostTypeCurrency);
    ASSERT_GT(costs->front()->value(), 0);

    auto it = button(managers::StoreManager::getItemById(kHabitatUpgradeItem));
    ASSERT_TRUE(it);
    EXPECT_EQ(text(*it, "storeItem$getStoreItemCost")->getText(),
              engine::Utils::numberWithCommas(costs->front()->value()));
    EXPECT_TRUE(shown(*it, "lunarCoin"));
    EXPECT_FALSE(shown(*it, "starGem"));
    EXPECT_EQ(reason(*it), "(hidden)");
}

// A creature is bought in two stages. The tap closes the store and starts a placement without
// taking money, and the purchase follows when the placement ends on a habitat. At 200 lunar, 1000
// stays 1000 through the tap and through a miss, then becomes 800.
TEST_F(StoreItemContentTest, ABeastIsPlacedFirstWithTheDialogClosedAndBoughtWhenPutDown) {
    m_Player->m_PlayerSaveData->setCurrency(1000);
    const auto habitat = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kHabitatTile),
                                                     engine::GameObj::getNewBuildUID(),
                                                     std::make_shared<engine::IsoVec>(2, 3, 0));
    ASSERT_TRUE(habitat);
    habitat->setBuildingData(m_Player->createBuildingData(habitat->luid(), 1));
    const size_t pets = m_Player->m_Pets.size();
    auto it = buttonInDialog(kBeastItem);
    ASSERT_TRUE(it);
    m_Dialogs.clear();
    tap(*it);
    EXPECT_EQ(m_Economy->m_Selections, 1) << "a placement started";
    EXPECT_TRUE(m_Dialog->isClosed()) << "the store closes as the placement starts";
    EXPECT_TRUE(m_Dialogs.empty());
    EXPECT_EQ(m_Player->currency(), 1000) << "nothing paid before the creature is put down";
    forgetClosedDialog();
    ASSERT_TRUE(m_Economy->m_Complete);
    // Null stands for a tap that hit no habitat. The placement's callback stays usable after it,
    // so the next line can still put the creature down.
    m_Economy->m_Complete(nullptr);
    EXPECT_EQ(m_Player->currency(), 1000) << "a tap beside every habitat buys nothing";
    m_Economy->m_Complete(habitat);
    EXPECT_EQ(m_Player->currency(), 800) << "put down: bought";
    ASSERT_EQ(m_Player->m_Pets.size(), pets + 1);
    EXPECT_EQ(m_Player->m_Pets.back()->tag()->id, 21);
    EXPECT_EQ(m_Player->m_Pets.back()->level(), 1);
}

// The first purchase of a player with a shield does four things: it takes 100 lunar, closes the
// dialog, refreshes the store's items and shows the shield tutorial. The second takes another 100,
// down to 800, but the tutorial is by then recorded as viewed and stays away.
TEST_F(StoreItemContentTest, ASuccessClosesTheStoreRefreshesItsItemsAndAShieldShowsItsTutorialOnce) {
    m_Player->m_PlayerSaveData->setCurrency(1000);
    m_Player->addShieldTime(3600);
    ASSERT_TRUE(m_Player->hasShield());
    ASSERT_FALSE(managers::TutorialManager::isTutorialDialogViewed(StoreItemButton::kShieldTutorialDialogId));
    // The refresh after a purchase makes records for the tabs' items, the first tab's 101 among them.
    ASSERT_FALSE(m_Player->getStoreItemData(101));
    // No record for item 101 exists yet, and this test never taps 101, so one found after the
    // purchase can come only from the refresh.
    auto it = buttonInDialog(kDustItem);
    ASSERT_TRUE(it);
    m_Dialogs.clear();
    tap(*it);
    EXPECT_EQ(m_Player->currency(), 900);
    EXPECT_TRUE(m_Dialog->isClosed());
    EXPECT_TRUE(m_Player->getStoreItemData(101)) << "updateStoreItems ran";
    EXPECT_EQ(m_Dialogs, std::vector<std::string>{"TutorialDialog"});
    EXPECT_TRUE(managers::TutorialManager::isTutorialDialogViewed(StoreItemButton::kShieldTutorialDialogId));
    forgetClosedDialog();

    // The first store closed with its purchase, so the second tap needs a new dialog and button.
    auto again = buttonInDialog(kDustItem);
    ASSERT_TRUE(again);
    m_Dialogs.clear();
    tap(*again);
    EXPECT_EQ(m_Player->currency(), 800);
    EXPECT_TRUE(m_Dialogs.empty()) << "viewed: not shown again";
    forgetClosedDialog();
}

// The pack has no cost in a game currency, so the tap goes to the platform's store, which shows
// its own purchase dialog. Comparing the whole list of calls also rules out a second request.
TEST_F(StoreItemContentTest, AStarGemPackWithoutAPriceGoesToThePlatformStoreOnce) {
    auto it = buttonInDialog(kStarGemPack);
    ASSERT_TRUE(it);
    m_Dialogs.clear();
    tap(*it);
    EXPECT_EQ(m_AppStore->calls, std::vector<std::string>{"purchase 121"});
    EXPECT_TRUE(m_Dialogs.empty()) << "no confirmation of our own";
}

TEST_F(StoreItemContentTest, TheTilesConstructionTimeIsShownInOneUnit) {
    // The laboratory takes ten minutes to build; a habitat has no construction time.
    auto laboratory = button(tileItem(2618, kLaboratoryTile));
    ASSERT_TRUE(laboratory);
    // Ten minutes are 600 seconds, and the argument 1 keeps the text to a single unit. The next
    // check makes sure that two empty texts are not being compared.
    EXPECT_EQ(laboratory->timeToConstruct(), managers::TimeManager::secsToString(600, 1, 0));
    EXPECT_FALSE(laboratory->timeToConstruct().empty());
    EXPECT_EQ(text(*laboratory, "info$timeToConstruct")->getText(), laboratory->timeToConstruct());
    auto habitat = button(tileItem(2619, kHabitatTile));
    ASSERT_TRUE(habitat);
    EXPECT_EQ(habitat->timeToConstruct(), "");
}

// Three kinds of item lead to the same result: a tile whose limit is reached, an expansion already
// held and an upgrade already made. The reason is visible but holds one space, which differs from
// "(hidden)", and the price is replaced by dashes.
TEST_F(StoreItemContentTest, AnItemAtItsLimitOrAlreadyOwnedIsDisabledWithABlankReasonAndNoPrice) {
    const auto habitat = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kHabitatTile),
                                                     engine::GameObj::getNewBuildUID(),
                                                     std::make_shared<engine::IsoVec>(2, 3, 0));
    ASSERT_TRUE(habitat);
    // The habitat is at upgrade 1, the bundled upgrade item's level.
    auto data = m_Player->createBuildingData(habitat->luid(), 244);
    // The upgrade item leads to this level, so a habitat already there leaves nothing to buy.
    data->setUpgrade(1);
    habitat->setBuildingData(data);
    auto atLimit = tileItem(2621, kHabitatTile);
    // One habitat has been built above, so a limit of 1 is already used up.
    atLimit->m_Limit = 1;
    auto costs = rt::VectorObject::create(CostVO::kAlias);
    // A real price is set, so the dashes expected below come from the limit and not from a missing
    // cost.
    costs->push(rt::Value(std::make_shared<CostVO>(CostVO::kCostTypeCurrency, 100)));
    atLimit->m_Costs = rt::Value(costs);
    auto expansion = itemOf(2622, {{CostVO::kCostTypeCurrency, 100}}, RewardTag::kRewardTypeExpansion);
    m_Player->setHomeworldExpansion(2622);
    ASSERT_TRUE(m_Player->hasHomeworldExpansion(2622));
    const std::pair<const char*, std::shared_ptr<StoreItemVO>> cases[] = {
        {"a tile at its limit", atLimit},
        {"an owned expansion", expansion},
        {"an owned building upgrade", managers::StoreManager::getItemById(kHabitatUpgradeItem)},
    };
    for (const auto& [name, item] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(item);
        auto it = button(item);
        ASSERT_TRUE(it);
        EXPECT_EQ(reason(*it), " ");
        EXPECT_FALSE(it->m_ButtonEnabled);
        EXPECT_EQ(text(*it, "storeItem$getStoreItemCost")->getText(), "- -");
    }
}

TEST_F(StoreItemContentTest, OfTwoUnmetConditionsTheFirstDecides) {
    auto item = itemOf(2623, {{CostVO::kCostTypeCurrency, 10}});
    addCondition(*item, "own tile", 1);
    // addCondition takes no tile, so the id is put on the condition it has just appended, the last
    // in the list. The text can then name the habitat.
    item->m_Conditions.as<rt::VectorObject>()->items().back().as<managers::vo::GameConditionVO>()->m_TileId =
        kHabitatTile;
    addCondition(*item, "tutorial complete", 1);
    auto it = button(item);
    ASSERT_TRUE(it);
    const auto tile = engine::TileTag::getTagByID(kHabitatTile);
    ASSERT_TRUE(tile);
    // Built from the loaded text by putting the tile's name in place of %1, so the test holds for
    // whatever wording the content has. The text has to contain %1 for the replacement to work.
    std::string expected = managers::LocalizationManager::msg("own_tile_to_purchase");
    expected.replace(expected.find("%1"), 2, tile->name);
    EXPECT_EQ(reason(*it), expected) << "the tile's text, not the tutorial's";
    EXPECT_FALSE(it->m_ButtonEnabled);
}

// An affordable lunar item is otherwise bought at the first tap. A tile group upgrade asks first:
// 250 of 1000 lunar is named in the dialog, and the balance stays at 1000 until the player
// answers.
TEST_F(StoreItemContentTest, AnAffordableTileGroupUpgradeConfirmsItsLunarPrice) {
    m_Player->m_PlayerSaveData->setCurrency(1000);
    auto upgrade = itemOf(2624, {{CostVO::kCostTypeCurrency, 250}}, RewardTag::kRewardTypeTileGroupUpgrade);
    auto group = button(upgrade);
    ASSERT_TRUE(group);
    m_Dialogs.clear();
    tap(*group);
    ASSERT_EQ(m_Dialogs, std::vector<std::string>{"ConfirmationDialogUseLunar"});
    auto* confirmation = dynamic_cast<dlg::ConfirmationDialogUseLunar*>(m_LastDialog);
    ASSERT_TRUE(confirmation);
    EXPECT_NE(confirmation->infoText().find("250"), std::string::npos) << confirmation->infoText();
    EXPECT_EQ(m_Player->currency(), 1000) << "nothing paid before the answer";
}

TEST_F(StoreItemContentTest, TheBeastsInfoButtonShowsItsCreatureAndTheBreederItemItsTarget) {
    auto beast = buttonInDialog(kBeastItem);
    ASSERT_TRUE(beast);
    ASSERT_TRUE(beast->infoButton());
    m_Dialogs.clear();
    beast->infoButton()->trigger();
    ASSERT_EQ(m_Dialogs.size(), 1u);
    // Only the beginning is compared, because a pending dialog's entry goes on with its arguments.
    EXPECT_EQ(m_Dialogs[0].rfind("BeastInfoDialog", 0), 0u) << m_Dialogs[0];
    auto* card = dynamic_cast<dlg::BeastInfoDialog*>(m_LastDialog);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->evoLevel(), 0);
    const auto& tag = card->monsterTag();
    ASSERT_TRUE(tag);
    // The same creature id that the placement test finds among the player's pets after buying this
    // item.
    EXPECT_EQ(tag->id, 21);

    m_Hud->m_Calls.clear();
    // The button recognises the breeder target by the item's id, so an item made by hand with that
    // id is enough.
    auto breeder = button(itemOf(StoreItemButton::kTargetBreederItemId, {{CostVO::kCostTypeCurrency, 10}}));
    ASSERT_TRUE(breeder);
    const auto& calls = m_Hud->m_Calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "addTutorialTarget store breeder button"), calls.end());
}

// ---- the store window's main page ----

TEST_F(StoreItemContentTest, TheMainPageBindsEachTabToItsButtonAndATapChoosesIt) {
    auto main = build<game::hud::StoreMain>("StoreMainMC");
    ASSERT_TRUE(main);
    // Each of the six buttons has its tab; the bundled sub-tabs have none.
    ASSERT_EQ(main->tabs().size(), 6u);
    // Each name is both the name of a button in the art and the m_UiLink of a tab, and the page
    // joins the two by it. A tab whose link has no button is left out, as happens with the bundled
    // sub-tabs.
    for (const char* link : {"buildings", "eggs", "islands", "specials", "technology", "treasure"}) {
        SCOPED_TRACE(link);
        const auto button = main->getChildElementByName(link);
        ASSERT_TRUE(button);
        const auto tab = button->getValue("storeTab").as<managers::vo::StoreTabVO>();
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->m_UiLink, link);
        EXPECT_EQ(text(*button, "storeTab$getLocName")->getText(), tab->getLocName());
        EXPECT_EQ(tab->getLocName().rfind("store_tab_", 0), std::string::npos) << "an English name, not its key";
    }
    EXPECT_EQ(text(*main->getChildElementByName("technology"), "storeTab$getLocName")->getText(), "Technology");

    int selected = 0;
    // Kept in a variable because the same listener has to be handed back at the end. It counts
    // into a local, so it must be removed before the test returns.
    const rt::EventListener listener([&selected](rt::Event&) { ++selected; });
    main->addEventListener(game::hud::StoreMain::kEventOnTabSelected, listener);
    const auto eggs = std::dynamic_pointer_cast<game::hud::ButtonElement>(main->getChildElementByName("eggs"));
    ASSERT_TRUE(eggs);
    m_Clock->advance(1000);
    game::hud::ButtonElement::resetClickLock();
    ASSERT_EQ(eggs->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(selected, 1);
    // The page sets the chosen tab's button here, and a listener can read from it which tab was
    // tapped.
    EXPECT_EQ(main->m_TargetTab, eggs);
    main->removeEventListener(game::hud::StoreMain::kEventOnTabSelected, listener);
}

// Each search changes m_TargetTab only when it finds a tab, so the checks build on one another:
// 130 leaves it null, 110 gives the buildings, 6 the eggs, and an unknown id leaves the eggs in
// place.
TEST_F(StoreItemContentTest, TheMainPageFindsAnItemInTheFirstTabWithAButtonThatListsIt) {
    auto main = build<game::hud::StoreMain>("StoreMainMC");
    ASSERT_TRUE(main);
    const auto buildings = main->getChildElementByName("buildings");
    const auto eggs = main->getChildElementByName("eggs");
    // The search goes by the id, so an item with nothing else filled in is enough.
    const auto item = [](int32_t id) {
        StoreItemVO made;
        made.id = id;
        return made;
    };
    main->findItemInTab(item(130));
    EXPECT_EQ(main->m_TargetTab, nullptr) << "only in the eggs' sub-tab, which has no button here";
    main->findItemInTab(item(110));
    EXPECT_EQ(main->m_TargetTab, buildings);
    // The entry's kind is not compared: the eggs tab's sub-tab 6 matches an item 6.
    main->findItemInTab(item(6));
    EXPECT_EQ(main->m_TargetTab, eggs);
    main->findItemInTab(item(999999));
    EXPECT_EQ(main->m_TargetTab, eggs) << "no tab lists it: the choice stays";
    // Listed by both, the first tab of the store's order wins.
    const auto eggsTab = eggs->getValue("storeTab").as<managers::vo::StoreTabVO>();
    auto entry = std::make_shared<game::vo::StoreTabItemVO>();
    entry->m_Type = game::vo::StoreTabItemVO::kTypeStoreItem;
    entry->m_Id = 107;
    // Adds 107 to the eggs tab's own list, since the buildings tab already has it. The eggs were
    // chosen last, so an answer of buildings shows that the tabs' order decides and not the
    // previous choice.
    eggsTab->m_Items.as<rt::VectorObject>()->push(rt::Value(entry));
    main->findItemInTab(item(107));
    EXPECT_EQ(main->m_TargetTab, buildings);
}

// The tutorial target follows the page's visibility, one call for each show or hide. The page is
// left showing on purpose, so that the clean-up has a target to withdraw.
TEST_F(StoreItemContentTest, TheMainPagePointsTheBuildingTabTargetWhileItShows) {
    auto main = build<game::hud::StoreMain>("StoreMainMC");
    ASSERT_TRUE(main);
    m_Hud->m_Calls.clear();
    main->onShow();
    main->onHide();
    main->onShow();
    EXPECT_EQ(m_Hud->m_Calls, (std::vector<std::string>{"addTutorialTarget building tab",
                                                        "removeTutorialTarget building tab null",
                                                        "addTutorialTarget building tab"}));
    m_Hud->m_Calls.clear();
    m_Root->cleanup();
    m_Root.reset();
    EXPECT_EQ(m_Hud->m_Calls, std::vector<std::string>{"removeTutorialTarget building tab null"});
    // The local pointer still holds the page, so it can be seen that clean-up also lets go of the
    // tabs.
    EXPECT_TRUE(main->tabs().empty());
}

} // namespace
