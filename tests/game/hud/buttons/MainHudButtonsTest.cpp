/*
 * Checks the home screen's buttons: when they show, what a click leads to, which texts they
 * display and what they give back at cleanup. Buttons come from library art through build or from
 * small hand-made sprites through root, and are clicked with trigger instead of simulated presses.
 * Dialogs handed over are noted in m_Opened, map requests are counted by a test view, and other
 * calls are read from the recording fakes. Much of this hangs on static managers, so SetUp resets
 * and installs them and TearDown undoes that before the base fixture goes.
 */
#include "game/hud/HomeScreenFixture.h"

#include "engine/display/NativeDisplay.h"
#include "engine/events/CustomEvent.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/AchievementsButton.h"
#include "game/hud/buttons/AllianceChallengeButton.h"
#include "game/hud/buttons/AttackButton.h"
#include "game/hud/buttons/BuyMoreFuelButton.h"
#include "game/hud/buttons/CancelPlacementButton.h"
#include "game/hud/buttons/FriendsButton.h"
#include "game/hud/buttons/GiftingButton.h"
#include "game/hud/buttons/LeaderboardsButton.h"
#include "game/hud/buttons/ShopButton.h"
#include "game/hud/buttons/UpgradeBuildingButton.h"
#include "game/hud/dialog/Dialog.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/SkillPointSaveData.h"
#include "managers/combat/CampaignView.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/MovieClip.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::Player;
using game::hud::HudElement;
using game::hud::HudVariableManager;

// Hears the campaign map being asked for.
class MainHudButtonsCampaignView final : public managers::CampaignView {
public:
    // The callback is dropped, so the transition goes no further than being asked for and counted.
    void onTransitionHudElements(std::function<void()>) override { ++m_MapRequests; }
    int m_MapRequests = 0;
};

class MainHudButtonsTest : public vex::test::HomeScreenFixture {
protected:
    void SetUp() override {
        // Runs first because the stage used below comes from the base fixture.
        HomeScreenFixture::SetUp();
        engine::NativeDisplay::reset();
        managers::DialogManager::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Stage->addChild(m_Display);
        game::hud::HudServices::installDialogServices();
        game::hud::HudCreationManager::reset();
        // Noting the class name at the hand-over lets a test name the dialog it expects without
        // searching the display.
        game::hud::HudCreationManager::setHandOverObserver(
            [this](const game::hud::dialog::Dialog& dialog, bool) {
                m_Opened.push_back(dialog.dialogClassName());
            });
        m_View = std::make_shared<MainHudButtonsCampaignView>();
        // Installing returns the view that was there before; it is kept so that TearDown can put
        // it back.
        m_PreviousView = managers::CampaignView::install(m_View);
    }
    // The root is cleaned up while the player and the stage still exist, since its buttons listen
    // to the player. Several tests have already cleaned it up without resetting m_Root, so cleanup
    // has to bear a second call.
    void TearDown() override {
        managers::CampaignView::install(m_PreviousView);
        managers::DialogManager::reset();
        game::hud::HudCreationManager::reset();
        managers::DialogServices::install(nullptr);
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        engine::NativeDisplay::reset();
        m_Display.reset();
        HomeScreenFixture::TearDown();
    }
    // Clears the record first, so m_Opened holds what this click opened and nothing older.
    void click(game::hud::ButtonElement& button) {
        m_Opened.clear();
        button.trigger();
    }
    // The HUD update follows at once because callers check the button's visibility straight after
    // the event.
    void dispatch(std::string_view type) {
        game::CustomEvent event{std::string(type), rt::Value(-1)};
        m_Player->dispatchEvent(event);
        game::hud::HudManager::update();
    }
    // The casts are to references, so art of the wrong kind throws and fails the test instead of
    // giving an empty text.
    std::string toggleText(const HudElement& button) {
        auto& clip = dynamic_cast<rt::MovieClip&>(*button.getDisplay());
        return dynamic_cast<rt::TextField&>(*clip.getChildByName("toggleText")).text();
    }
    // A sprite named `name` holding these children.
    static std::shared_ptr<rt::Sprite> sprite(std::string_view name,
                                              std::vector<std::shared_ptr<rt::DisplayObject>> children = {}) {
        auto display = rt::Sprite::create();
        display->setName(std::string(name));
        for (const auto& child : children)
            display->addChild(child);
        return display;
    }
    // Puts the display on the stage, wraps it, and updates the HUD so that callers can read filled
    // text fields at once. It remembers one root: a second call in the same test would leave the
    // first without cleanup in TearDown.
    template <typename T> std::shared_ptr<T> root(const std::shared_ptr<rt::DisplayObject>& display) {
        m_Stage->addChild(display);
        auto element = HudElement::create<T>(display, nullptr);
        m_Root = element;
        game::hud::HudManager::update();
        return element;
    }

    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::vector<std::string> m_Opened;
    std::shared_ptr<MainHudButtonsCampaignView> m_View;
    std::shared_ptr<managers::CampaignView> m_PreviousView;
};

// Each button asks its gate again when a tutorial event arrives. With the gate closed even a
// finished tutorial leaves it hidden; with the gate open any of the events may show it, here the
// start, and it then stops listening.
TEST_F(MainHudButtonsTest, SocialAndShopButtonsWaitForTheTutorialsAndOpenTheirDialogs) {
    struct Case {
        const char* symbol;
        bool vex::test::FakeHudServices::*gate;
        const char* dialog;
    };
    for (const Case& entry :
         {Case{"LeaderboardsButtonMC", &vex::test::FakeHudServices::m_ShowSocialButton, "LeaderboardsDialog"},
          Case{"FriendsButtonMC", &vex::test::FakeHudServices::m_ShowSocialButton, "FriendsDialog"},
          Case{"ShopButtonMC", &vex::test::FakeHudServices::m_ShowShopButton, "StoreDialog"}}) {
        // The gate is a pointer to a member, so one loop can switch a different flag of the fake
        // for each button. Smart pointers have no such operator, hence the get().
        m_Hud.get()->*entry.gate = false;
        auto button = build<game::hud::ButtonElement>(entry.symbol);
        ASSERT_TRUE(button) << entry.symbol;
        EXPECT_FALSE(button->getDisplay()->visible()) << entry.symbol;
        for (auto type :
             {Player::kEventStartTutorial, Player::kEventUnstartTutorial, Player::kEventFinishTutorial})
            EXPECT_TRUE(m_Player->hasEventListener(type)) << entry.symbol << ' ' << type;
        dispatch(Player::kEventFinishTutorial);
        EXPECT_FALSE(button->getDisplay()->visible()) << entry.symbol;
        m_Hud.get()->*entry.gate = true;
        dispatch(Player::kEventStartTutorial);
        EXPECT_TRUE(button->getDisplay()->visible()) << entry.symbol;
        EXPECT_FALSE(m_Player->hasEventListener(Player::kEventStartTutorial)) << entry.symbol;
        click(*button);
        EXPECT_EQ(m_Opened, std::vector<std::string>{entry.dialog}) << entry.symbol;
        // Drops the dialog just opened, so the next button starts with none open.
        managers::DialogManager::reset();
        // The listener went away when the button showed, so the check after cleanup would hold by
        // itself. Closing the gate and redrawing puts the button back into its waiting state
        // first.
        m_Hud.get()->*entry.gate = false;
        redraw(*button);
        m_Root->cleanup();
        m_Root.reset();
        EXPECT_FALSE(m_Player->hasEventListener(Player::kEventStartTutorial)) << entry.symbol;
        // The local pointer keeps the button alive after its root is gone, which lets the test see
        // that cleanup also took its click function.
        EXPECT_FALSE(button->getClickFunction()) << entry.symbol;
    }
}

TEST_F(MainHudButtonsTest, TheShopButtonIsTheTutorialsStoreButtonUntilCleanUp) {
    auto button = build<game::hud::ShopButton>("ShopButtonMC");
    ASSERT_TRUE(button);
    EXPECT_TRUE(m_Hud->called("addTutorialTarget store button"));
    // Checked before cleanup as well, so the later match can only come from the cleanup.
    EXPECT_FALSE(m_Hud->called("removeTutorialTarget store button null"));
    m_Root->cleanup();
    EXPECT_TRUE(m_Hud->called("removeTutorialTarget store button null"));
}

TEST_F(MainHudButtonsTest, AchievementsShowFromTheFirstCollectedOne) {
    auto button = build<game::hud::AchievementsButton>("AchievementsButtonMC");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->getDisplay()->visible());
    EXPECT_TRUE(m_Player->hasEventListener(Player::EVENT_SKILLPOINT_COMPLETE));
    // The progress is changed before the event goes out, since the event is what makes the button
    // look at it. Once shown, the button has nothing left to wait for and drops its listener.
    m_Player->addSkillPointProgress(3);
    m_Player->getSkillPointProgress(3)->setState(5);
    dispatch(Player::EVENT_SKILLPOINT_COMPLETE);
    EXPECT_TRUE(button->getDisplay()->visible());
    EXPECT_FALSE(m_Player->hasEventListener(Player::EVENT_SKILLPOINT_COMPLETE));
    click(*button);
    EXPECT_EQ(m_Opened, std::vector<std::string>{"AchievementsDialog"});
}

// The battle egg queue decides both the face and the click: empty gives "Attack" and a map
// request, while a waiting egg gives "Cargo" and the egg's dialog.
TEST_F(MainHudButtonsTest, AttackOpensTheMapUnlessABattleEggWaitsAndShowsTheCargoFace) {
    auto button = build<game::hud::AttackButton>("AttackButtonMC");
    ASSERT_TRUE(button);
    EXPECT_TRUE(m_Hud->called("addTutorialTarget campaign button"));
    auto& clip = dynamic_cast<rt::MovieClip&>(*button->getDisplay());
    EXPECT_EQ(clip.currentFrameLabel(), "attack");
    EXPECT_FALSE(clip.isPlaying());
    EXPECT_EQ(toggleText(*button), "Attack");
    // The face holds still while the frames run.
    for (int frame = 0; frame < 3; ++frame)
        m_Stage->runFrameEvents();
    EXPECT_EQ(clip.currentFrameLabel(), "attack");
    click(*button);
    EXPECT_EQ(m_View->m_MapRequests, 1);

    // The queue is read at the redraw, so the egg changes nothing in the face until the next line
    // runs.
    m_Player->addEggToBattleEggQueue(11);
    redraw(*button);
    EXPECT_EQ(clip.currentFrameLabel(), "viewCargo");
    EXPECT_EQ(toggleText(*button), "Cargo");
    // Emptied so that the first recorded call is the one this click makes.
    m_Services->m_Calls.clear();
    click(*button);
    // Still 1 from the earlier click: with an egg waiting the map is not asked for.
    EXPECT_EQ(m_View->m_MapRequests, 1);
    EXPECT_FALSE(m_Services->m_Calls.empty());
    // Searching backwards from position 0 is a test for a prefix, which leaves the arguments after
    // the name open.
    EXPECT_EQ(m_Services->m_Calls.front().rfind("newBattleEggDialog", 0), 0u);
    m_Root->cleanup();
    EXPECT_TRUE(m_Hud->called("removeTutorialTarget campaign button null"));
}

// Both face texts are planted as tags with wrong results, so a single extra lookup shows up in the
// field. Three redraws on the first face and two on the second cover staying on a face as well as
// changing to it.
TEST_F(MainHudButtonsTest, ASecondRedrawOnTheSameFaceShowsTheSameText) {
    // Localising the shown text again would look it up as a tag; it must stay the face's text.
    load({{"gameVarCapFuel", {{30}}}},
         {{"Attack", "wrong: the shown text looked up"}, {"Cargo", "wrong: the shown text looked up"}});
    auto button = build<game::hud::AttackButton>("AttackButtonMC");
    ASSERT_TRUE(button);
    for (int redraws = 0; redraws < 3; ++redraws) {
        redraw(*button);
        EXPECT_EQ(toggleText(*button), "Attack") << redraws;
    }
    m_Player->addEggToBattleEggQueue(11);
    redraw(*button);
    redraw(*button);
    EXPECT_EQ(toggleText(*button), "Cargo");
}

TEST_F(MainHudButtonsTest, CancelPlacementStartsHiddenAndCancelsTheTileSelection) {
    auto button = build<game::hud::CancelPlacementButton>("CancelPlacementButtonMC");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->getDisplay()->visible());
    // Trigger does not ask whether the button is shown, so the click can be tested while it is
    // hidden.
    click(*button);
    EXPECT_TRUE(m_Hud->called("cancelTileSelect"));
}

TEST_F(MainHudButtonsTest, OptionsOpensTheGameOptions) {
    // Requested only by its base type, so it is the symbol name that has to lead to the right
    // click function.
    auto button = build<game::hud::ButtonElement>("OptionsButtonMC");
    ASSERT_TRUE(button);
    click(*button);
    EXPECT_EQ(m_Opened, std::vector<std::string>{"GameOptionsDialog"});
}

TEST_F(MainHudButtonsTest, GiftingIsEnabledWhileAGiftCanBeGivenAndCheckedAgainAtEachGift) {
    load({{"gameVarCapFuel", {{30}}}, {"GiftUpgradeValues", {{1}}}});
    auto button = root<game::hud::GiftingButton>(sprite("gift"));
    // The starting state must match the player's answer; the next check makes sure that answer is
    // yes, as otherwise the loop would have nothing to use up.
    ASSERT_EQ(button->m_ButtonEnabled, m_Player->canGiveGift(-1));
    ASSERT_TRUE(button->m_ButtonEnabled) << "a fresh player has a free gift slot";
    // Gives to friends 7, 8, 9 and so on until no slot is left. The bound of 40 ends the loop even
    // if the slots never run out, and the check after it then fails.
    for (int32_t friendId = 7; friendId < 40 && m_Player->canGiveGift(-1); ++friendId)
        m_Player->addGivenGiftToPlayer(friendId);
    EXPECT_FALSE(m_Player->canGiveGift(-1));
    // No event is sent and no redraw asked for here, so the button must have heard of the gifts
    // from the player itself.
    EXPECT_FALSE(button->m_ButtonEnabled);
    m_Root->cleanup();
    EXPECT_FALSE(m_Player->hasEventListener(Player::kEventGiveGift));
}

// The field stores the moment the countdown ends, not the time left: 3600.7 is cut to 3600 and the
// server time is added. The text then shows the 3600 seconds left, formatted with the two digits
// the button registers.
TEST_F(MainHudButtonsTest, TheChallengeButtonCountsDownToTheNextChallenge) {
    m_Hud->m_TimeToNextChallenge = 3600.7;
    auto button =
        root<game::hud::AllianceChallengeButton>(sprite("challenge", {textField("timeRemaining", "0")}));
    const auto time = text(*button, "timeRemaining");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->getValue("timeRemaining").toInt32(),
              static_cast<int32_t>(3600 + managers::TimeManager::getServerTime()));
    EXPECT_EQ(button->getValue("timeRemainingDigits").toInt32(), 2);
    EXPECT_EQ(time->getText(), managers::TimeManager::secsToString(3600, 2, 0));
    m_Root->cleanup();
    // Cleanup has to remove the value from the field and the digits from the button, so no
    // countdown data outlives them.
    EXPECT_TRUE(time->getValue("timeRemaining").isNullish());
    EXPECT_TRUE(button->getValue("timeRemainingDigits").isNullish());
}

// The field's name is a path split at each $: from tile to getUpgradeCost to value. The path
// starts at "upgrade.tile", where "upgrade" is the sprite's name, and 12345 comes out as "12.3k".
TEST_F(MainHudButtonsTest, TheUpgradeCostIsShortenedFromTenThousand) {
    auto tile = rt::Object::create();
    auto cost = rt::Object::create();
    cost->set("value", rt::Value(12345));
    tile->set("getUpgradeCost", rt::Value(cost));
    // Registered before the button is built, so the first read already finds the tile.
    HudVariableManager::addToHash("upgrade.tile", rt::Value(tile));
    auto button = root<game::hud::UpgradeBuildingButton>(sprite(
        "upgrade", {textField("tile$getUpgradeCost$value", "0"), textField("upgradeText", "Upgrade")}));
    EXPECT_EQ(text(*button, "tile$getUpgradeCost$value")->getText(), "12.3k");
    // The tile refers to this same cost object, so setting it is enough and nothing is registered
    // again; initVariables reads the path anew. 9999 is below the limit and keeps all its digits.
    cost->set("value", rt::Value(9999));
    button->initVariables();
    EXPECT_EQ(text(*button, "tile$getUpgradeCost$value")->getText(), "9,999");
}

// Reward and cost are found under the sprite's name, "offer", and reach the fields through paths
// that start at info. The number 15 becomes the text "15".
TEST_F(MainHudButtonsTest, BuyMoreFuelReadsItsRewardAndCostForItsTexts) {
    HudVariableManager::addToHash("offer.reward", rt::Value("Full tank"));
    HudVariableManager::addToHash("offer.cost", rt::Value(15));
    auto button = root<game::hud::BuyMoreFuelButton>(
        sprite("offer", {textField("info$itemName", "x"), textField("info$stargemCost", "0")}));
    EXPECT_EQ(button->itemName().toString(), "Full tank");
    EXPECT_EQ(button->stargemCost(), "15");
    EXPECT_EQ(text(*button, "info$itemName")->getText(), "Full tank");
    EXPECT_EQ(text(*button, "info$stargemCost")->getText(), "15");
    // The getters look the values up at each call instead of keeping them from creation. Once both
    // are removed, the name is null, the cost is an empty text and the log says which key was not
    // there.
    HudVariableManager::removeHashValue("offer.reward");
    HudVariableManager::removeHashValue("offer.cost");
    EXPECT_TRUE(button->itemName().isNull());
    EXPECT_EQ(button->stargemCost(), "");
    EXPECT_FALSE(logLinesWith("BuyMoreFuelButton offer: no \"cost\" registered").empty());
    m_Root->cleanup();
    // The info value behind both paths belongs to the button and goes with its cleanup.
    EXPECT_TRUE(button->getValue("info").isNullish());
}

} // namespace
