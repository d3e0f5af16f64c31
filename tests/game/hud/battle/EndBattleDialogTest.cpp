// The end-of-battle dialog over the bundled content and art: the rewards as
// their stars are revealed, the tip, Try again with and without fuel, and
// the answers of the egg and crystal dialogs it opens, each case's result as
// the callback receives it.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "game/battle/BattleOutcome.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/hud/battle/EndBattleDialog.h"
#include "game/hud/common/HudText.h"
#include "game/hud/store/PurchaseFuelDialog.h"
#include "managers/combat/CampaignManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/events/vo/TutorialSetTag.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TransactionManager.h"

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using managers::TutorialManager;

// Drives the end-of-battle dialog by frames, button presses and direct calls of its answer
// handlers, with this class standing in for the tutorial services and a fuel maximum of 30. SetUp
// starts each test with the lessons done, a known planet and 10 fuel, and tests change the
// tutorial index, the fuel or the tutorial sets from there. Most dialogs come from open(), which
// also runs the HUD update needed before anything is read. Their answers collect in m_Results, so
// an empty list means that the dialog has not answered. TearDown closes the dialogs before it puts
// the previous tutorial services back.
class EndBattleTutorials final : public managers::TutorialServices {
public:
    double getMaxFuel() override { return 30; }
};

class EndBattleDialogTest : public EconomyDialogsFixture {
protected:
    // The campaign manager must be ready before the planet is looked up, and the tutorial index is
    // set before the services are installed. A failed planet check here keeps the test body from
    // running.
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        managers::CampaignManager::init();
        TutorialManager::init();
        // Far enough on for the lessons to count as complete; tests that need an unfinished lesson
        // go back to 0.
        m_Tutorials->setTutorialIndex(100000);
        m_PreviousTutorials = managers::TutorialServices::install(m_Tutorials);
        m_Planet = managers::CampaignManager::getCampaignPlanetTagById(386);
        ASSERT_TRUE(m_Planet);
        // Enough for one more battle on this planet, which the Try again test relies on.
        setFuel(10);
    }
    void TearDown() override {
        DialogManager::closeAll();
        HudManager::update();
        // Services are shared by the whole process, so the ones found at SetUp are put back for
        // the next test.
        managers::TutorialServices::install(m_PreviousTutorials);
        TutorialManager::reset();
        EconomyDialogsFixture::TearDown();
    }

    // Writes the amount together with the current server time, so the fuel is dated to this moment
    // and not to an older stamp.
    void setFuel(double fuel) {
        m_Player->m_PlayerSaveData->setFuel(fuel);
        m_Player->m_PlayerSaveData->setFuelSts(static_cast<uint32_t>(managers::TimeManager::getServerTime()));
    }
    // The star is -1 for a reward tied to none, 0 for the win star and 1 for the lunar star.
    // Values differ within a test so that slot() can tell the rewards apart.
    static std::shared_ptr<engine::RewardTag> reward(int32_t value, int32_t star) {
        auto tag = std::make_shared<engine::RewardTag>();
        tag->m_Type = engine::RewardTag::kRewardTypeGameVar;
        tag->m_GameVar = "currency2";
        tag->m_Value = value;
        tag->setStarReward(star);
        return tag;
    }
    // The stars are bits: 1 is star 0 alone, 3 is stars 0 and 1, 7 is all three. No stars means a
    // defeat. Without the planet, null is passed, which is the case where Try again is hidden.
    std::shared_ptr<dlg::EndBattleDialog> open(uint32_t stars, std::shared_ptr<game::battle::EndBattleItemsVO> items,
                                               bool withPlanet = true) {
        game::battle::BattleOutcome outcome;
        outcome.victory = stars != 0;
        outcome.stars = stars;
        auto dialog = HudCreationManager::endBattleDialog(
            [this](const std::vector<rt::Value>& arguments) {
                // An answer without arguments becomes -1, distinct from the results 0, 1 and 4
                // that the tests expect.
                m_Results.push_back(arguments.empty() ? -1 : arguments[0].toInt32());
            },
            outcome, std::move(items), withPlanet ? m_Planet : nullptr, nullptr);
        HudManager::update();
        return dialog;
    }
    // The reward bound in the slot, its value; -1 for none.
    static int32_t slot(const dlg::EndBattleDialog& dialog, int index) {
        // The slots are named "reward0", "reward1" and so on under "reward", and are read through
        // the dialog's own element name.
        const auto bound = HudVariableManager::getHashValue(
                               dialog.getHudElementName("reward", "reward" + std::to_string(index)))
                               .as<engine::RewardTag>();
        return bound ? bound->getValue() : -1;
    }
    // The frames and the lock reset come before the click so that the press before it has no
    // effect on this one. It demands a successful press, so a greyed button has to be tested
    // without it.
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        m_Runtime->runFrames(8);
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        HudManager::update();
    }

    // The installed services and this member are one object, so a test can move the tutorial index
    // after SetUp and the dialog sees it.
    std::shared_ptr<EndBattleTutorials> m_Tutorials = std::make_shared<EndBattleTutorials>();
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    std::shared_ptr<engine::CampaignPlanetTag> m_Planet;
    std::vector<int32_t> m_Results;
};

// Rewards [A no star, B star 1, C no star, D star 0]: A and C at once, D
// with the win star, B with the lunar star; B never shows without its star.
// A reward of a star past the three shows at once as one of no star.
TEST_F(EndBattleDialogTest, RewardsShowAtOnceOrWithTheirStar) {
    // Holds the four slots as they stand right after opening and again after the stars have been
    // revealed; -1 is an empty slot.
    struct Case {
        uint32_t stars;
        std::vector<int32_t> atOnce;
        std::vector<int32_t> atEnd;
    };
    // Slots fill in the order of showing, not of the list. With stars 3, A and C take slots 0 and
    // 1, then D and B follow, giving 1, 3, 4, 2. With stars 1, bit 1 is clear, so B stays out and
    // slot 3 remains empty.
    for (const Case& c : {Case{3, {1, 3, -1, -1}, {1, 3, 4, 2}}, Case{1, {1, 3, -1, -1}, {1, 3, 4, -1}}}) {
        SCOPED_TRACE(c.stars);
        auto items = std::make_shared<game::battle::EndBattleItemsVO>();
        items->m_Rewards = std::make_shared<std::vector<std::shared_ptr<engine::RewardTag>>>(
            std::vector<std::shared_ptr<engine::RewardTag>>{reward(1, -1), reward(2, 1), reward(3, -1), reward(4, 0)});
        auto dialog = open(c.stars, items);
        std::vector<int32_t> shown;
        for (int index = 0; index < 4; ++index)
            shown.push_back(slot(*dialog, index));
        EXPECT_EQ(shown, c.atOnce);
        // Long enough for the reveals to finish, so an empty slot after this is a reward withheld
        // and not one still to come.
        m_Runtime->runFrames(40);
        shown.clear();
        for (int index = 0; index < 4; ++index)
            shown.push_back(slot(*dialog, index));
        EXPECT_EQ(shown, c.atEnd);
        dialog->close();
        HudManager::update();
    }

    auto items = std::make_shared<game::battle::EndBattleItemsVO>();
    items->m_Rewards = std::make_shared<std::vector<std::shared_ptr<engine::RewardTag>>>(
        std::vector<std::shared_ptr<engine::RewardTag>>{reward(7, 5)});
    // Emptied so that the count below covers the log lines of this dialog alone.
    m_LogLines.clear();
    // All three star bits are set, yet star 5 matches none of them, so the reward can't be waiting
    // for a reveal.
    auto dialog = open(7, items);
    EXPECT_EQ(slot(*dialog, 0), 7) << "shown at once";
    EXPECT_EQ(logLinesWith("past the three stars").size(), 1u);
    m_Runtime->runFrames(40);
    // After the reveals have run, the index is still 1: the reward took one slot and was not shown
    // a second time.
    EXPECT_EQ(dialog->rewardIndex(), 1);
}

// Opened on frame 1, a victory counts its lunar up to frame 51 and stops
// listening to frames on 52: the frame after the last count, not sooner.
// Nothing of it, Done included, sends a service.
TEST_F(EndBattleDialogTest, TheFrameListenerGoesOnTheFrameAfterTheLastCount) {
    std::vector<std::string> sent;
    managers::TransactionManager::setQueueObserver(
        [&sent](std::string_view service, const rt::ArrayPtr&) { sent.emplace_back(service); });
    // Takes the observer off on every way out, a failed ASSERT included. Declared after the
    // vector, it is destroyed before it, so the observer is gone while the vector it writes to
    // still exists.
    struct ObserverOff {
        ~ObserverOff() { managers::TransactionManager::setQueueObserver(nullptr); }
    } observerOff;
    // Filled in by hand because open() has no way to pass the lunar taken.
    game::battle::BattleOutcome outcome;
    outcome.victory = true;
    outcome.stars = 1;
    outcome.lunarTaken = 100;
    auto dialog = HudCreationManager::endBattleDialog([](const std::vector<rt::Value>&) {}, outcome,
                                                      std::make_shared<game::battle::EndBattleItemsVO>(), m_Planet,
                                                      nullptr);
    HudManager::update();
    ASSERT_TRUE(dialog);
    const auto lunar = std::dynamic_pointer_cast<game::hud::HudText>(dialog->getChildElementByName("lunarThatGotJacked"));
    ASSERT_TRUE(lunar);
    // -1 means not seen yet; each variable then keeps the first frame on which its event was
    // noticed.
    int counted = -1;
    int gone = -1;
    // The frame it opens on runs its first step.
    for (int frame = 1; frame <= 60 && gone < 0; ++frame) {
        // Checked before the frame runs, so the listener must be there at the start of every frame
        // up to and including the one that removes it.
        EXPECT_TRUE(dialog->hasEventListener(rt::Event::kEnterFrame)) << frame;
        m_Runtime->runFrames(1);
        // The text is read after the frame has run. On frame 51 it reaches "100" with the listener
        // still present; the next frame takes the listener off, giving 52.
        if (counted < 0 && lunar->getText() == "100")
            counted = frame;
        if (!dialog->hasEventListener(rt::Event::kEnterFrame))
            gone = frame;
    }
    EXPECT_EQ(counted, 51);
    EXPECT_EQ(gone, 52);
    // The dialog's own account must agree with the event listener list.
    EXPECT_FALSE(dialog->isListeningToFrames());
    m_Runtime->runFrames(3);
    EXPECT_EQ(lunar->getText(), "100") << "nothing counts after";
    press(dialog->acceptButton());
    EXPECT_TRUE(dialog->isClosed());
    // The list is printed on failure, so the name of the unwanted service can be read from the
    // output.
    EXPECT_TRUE(sent.empty()) << ::testing::PrintToString(sent);
}

// The tip by the battle's flags and the tips seen.
TEST_F(EndBattleDialogTest, TheTipFollowsTheFlagsAndTheTipsSeen) {
    // Both numbers are bit sets over the same four tips, and a null key means that no combat tip
    // is due.
    struct Case {
        uint32_t flags;
        uint32_t seen;
        const char* key;
    };
    const std::vector<std::string> keys = {"conditionaltip_execute_strong_element_attack",
                                           "conditionaltip_higher_level_beasts", "conditionaltip_party_efficient",
                                           "conditionaltip_beast_assigned_target"};
    // The tip belongs to the lowest bit still clear. Flags 3 have bits 0 and 1 set, so bit 2 gives
    // the third key; 15 leaves none. Flags 7 leave bit 3, but with 8 already seen that tip is used
    // up too, so none is left.
    for (const Case& c : {Case{0, 0, "conditionaltip_execute_strong_element_attack"},
                          Case{1, 0, "conditionaltip_higher_level_beasts"},
                          Case{3, 0, "conditionaltip_party_efficient"},
                          Case{7, 0, "conditionaltip_beast_assigned_target"}, Case{15, 0, nullptr},
                          Case{7, 8, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.flags) + " seen " + std::to_string(c.seen));
        auto items = std::make_shared<game::battle::EndBattleItemsVO>();
        items->m_ConditionalTipFlag = c.flags;
        auto dialog = open(1, items);
        // Asking marks a tip seen (the art's field asked already): the case's tips seen, then one ask.
        m_Player->setAdvanceTipsFlag(c.seen);
        const std::string tip = dialog->getBattleTip();
        if (c.key) {
            EXPECT_EQ(tip, LocalizationManager::msg(c.key));
            EXPECT_NE(tip, c.key) << "a text, not its key";
        } else {
            // The dialog may show some other text here, so the check is that it is none of the
            // four.
            for (const auto& key : keys)
                EXPECT_NE(tip, LocalizationManager::msg(key)) << "a combat tip's text";
        }
        dialog->close();
        HudManager::update();
    }
}

// Done 1, Exit 4; Try again 0 with the planet's fuel. Without it the
// purchase opens; a purchase made there closes with 0 and pays once.
TEST_F(EndBattleDialogTest, TryAgainFightsAgainWithFuelAndBuysItOnceWithout) {
    // One dialog for each button, each pressed once, so the order of m_Results tells which button
    // gave which answer.
    auto done = open(1, std::make_shared<game::battle::EndBattleItemsVO>());
    press(done->acceptButton());
    auto exit = open(1, std::make_shared<game::battle::EndBattleItemsVO>());
    press(exit->exitButton());
    auto again = open(1, std::make_shared<game::battle::EndBattleItemsVO>());
    press(again->declineButton());
    EXPECT_EQ(m_Results, (std::vector<int32_t>{1, 4, 0}));
    m_Results.clear();

    setFuel(0);
    // Gems to pay for the fuel, as the purchase below is really carried out.
    m_Player->m_PlayerSaveData->setCurrency2(50);
    auto shortOfFuel = open(1, std::make_shared<game::battle::EndBattleItemsVO>());
    press(shortOfFuel->declineButton());
    // Being short of fuel gives no answer yet: the dialog stays open behind the purchase and waits
    // for its outcome.
    EXPECT_TRUE(m_Results.empty());
    EXPECT_FALSE(shortOfFuel->isClosed());
    // The purchase dialog is not returned by the press, so it is picked out of the dialog queue by
    // its type.
    dlg::PurchaseFuelFromBattleDialog* purchase = nullptr;
    for (const auto& queued : DialogManager::queueSnapshot())
        if (auto* typed = dynamic_cast<dlg::PurchaseFuelFromBattleDialog*>(queued.get()))
            purchase = typed;
    ASSERT_TRUE(purchase);
    EXPECT_EQ(purchase->planetTag(), m_Planet);
    // Worked out before the press, from the amount the purchase dialog offers for this battle.
    const int32_t price = game::Macro::fuelToStarGems(purchase->battleAmount());
    press(purchase->refillForBattleButton());
    EXPECT_EQ(m_Results, std::vector<int32_t>{0});
    // A second charge would leave 50 minus twice the price, so this fails if both dialogs pay.
    EXPECT_EQ(m_Player->getCurrency2(), 50 - price) << "one purchase";
    EXPECT_TRUE(shortOfFuel->isClosed());
}

// While the tutorial forbids fighting again, Try again is greyed and inert;
// without a planet (or in a raid) it is hidden.
TEST_F(EndBattleDialogTest, TryAgainIsGreyedBeforeTheTutorialsEndAndHiddenWithoutAPlanet) {
    auto hidden = open(1, std::make_shared<game::battle::EndBattleItemsVO>(), false);
    // The button still exists without a planet; what changes is the visibility of its display.
    ASSERT_TRUE(hidden->declineButton());
    EXPECT_FALSE(hidden->declineButton()->getDisplay()->visible());
    auto raid = std::make_shared<game::battle::EndBattleItemsVO>();
    raid->m_IsPvpBattle = true;
    // This one has its planet, so the raid flag alone must hide the button.
    auto pvp = open(1, raid);
    EXPECT_FALSE(pvp->declineButton()->getDisplay()->visible());

    // Puts one set holding the last tutorial into the global data, which gives the manager a
    // lesson that can be unfinished.
    auto sets = rt::VectorObject::create(managers::vo::TutorialSetTag::kAlias);
    auto set = std::make_shared<managers::vo::TutorialSetTag>();
    set->m_Id = 1;
    set->m_Tutorials = rt::Vector<int32_t>::create({TutorialManager::kTutorialLAST});
    sets->items().emplace_back(set);
    managers::GlobalDataManager::setData(TutorialManager::kDataKeySetTags, rt::Value(sets));
    // The manager is started again after the data is stored, so that it takes up the new set; the
    // index then goes back to 0.
    TutorialManager::reset();
    TutorialManager::init();
    m_Tutorials->setTutorialIndex(0);
    // Confirms the setup: if fighting again were allowed here, the checks on the greyed button
    // would mean nothing.
    ASSERT_FALSE(TutorialManager::canReBattle());
    auto greyed = open(1, std::make_shared<game::battle::EndBattleItemsVO>());
    ASSERT_TRUE(greyed->declineButton());
    EXPECT_FALSE(greyed->declineButton()->m_ButtonEnabled);
    // The same preparation as press(), so a refused click comes from the greyed button and not
    // from the click lock.
    m_Runtime->runFrames(8);
    game::hud::ButtonElement::resetClickLock();
    EXPECT_NE(greyed->declineButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_FALSE(greyed->isClosed());
    EXPECT_TRUE(m_Results.empty());
}

// The egg and crystal dialogs' answers: placing an egg after Done with no
// incubator continues (1; 4 before the breeder lesson), after Try again the
// result is 0; an answer not handled leaves the dialog open.
TEST_F(EndBattleDialogTest, TheFollowUpAnswersDecideTheResult) {
    // Names the handler as a member pointer, so the answers are given directly without opening an
    // egg or crystal dialog. The handlers ending in Accept are those for Done, the others those
    // for Try again. Empty results stand for an answer that is not handled.
    struct Case {
        const char* name;
        void (dlg::EndBattleDialog::*handler)(int32_t);
        int32_t answer;
        bool lessonDone;
        std::vector<int32_t> results;
    };
    using D = dlg::EndBattleDialog;
    const Case cases[] = {
        {"egg placed after Done, no incubator", &D::onDealWithBattleEggAccept, 0, true, {1}},
        {"the same before the breeder lesson", &D::onDealWithBattleEggAccept, 0, false, {4}},
        {"egg dealt with after Done", &D::onDealWithBattleEggAccept, 1, true, {1}},
        {"egg answer not handled", &D::onDealWithBattleEggAccept, 2, true, {}},
        {"egg placed after Try again, no incubator", &D::onDealWithBattleEgg, 0, true, {0}},
        {"egg dealt with after Try again", &D::onDealWithBattleEgg, 1, true, {0}},
        {"crystal sold after Try again", &D::onDealWithBattleCrystal, 801, true, {0}},
        {"crystal to the crystallizer after Try again", &D::onDealWithBattleCrystal, 803, true, {4}},
        {"crystal done after Done", &D::onDealWithBattleCrystalAccept, 802, true, {1}},
        {"crystal answer not handled", &D::onDealWithBattleCrystal, 3, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Results.clear();
        // 100000 puts the player past the breeder lesson and 0 before it.
        m_Tutorials->setTutorialIndex(c.lessonDone ? 100000 : 0);
        // The unfinished case needs a set that contains the lesson, loaded by a restart of the
        // manager. The set stays for the later cases, where the high index makes the lesson
        // complete again.
        if (!c.lessonDone) {
            auto sets = rt::VectorObject::create(managers::vo::TutorialSetTag::kAlias);
            auto set = std::make_shared<managers::vo::TutorialSetTag>();
            set->m_Id = 1;
            set->m_Tutorials = rt::Vector<int32_t>::create({TutorialManager::kTutorialBuyBreeder});
            sets->items().emplace_back(set);
            managers::GlobalDataManager::setData(TutorialManager::kDataKeySetTags, rt::Value(sets));
            TutorialManager::reset();
            TutorialManager::init();
        }
        // Checks that the index and the set really produced the state this case is about.
        ASSERT_EQ(TutorialManager::tutorialComplete(TutorialManager::kTutorialBuyBreeder), c.lessonDone);
        auto dialog = open(1, std::make_shared<game::battle::EndBattleItemsVO>());
        ((*dialog).*c.handler)(c.answer);
        HudManager::update();
        EXPECT_EQ(m_Results, c.results);
        // Answering and closing go together: a case with a result must be closed and one without
        // must still be open.
        EXPECT_EQ(dialog->isClosed(), !c.results.empty());
        // The unhandled answers leave their dialog open, so it is closed here before the next case
        // opens its own.
        dialog->close();
        HudManager::update();
    }
}

} // namespace
} // namespace vex::test

#endif
