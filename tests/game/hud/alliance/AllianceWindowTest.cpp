// The alliance window over the bundled art: which panel and tabs a member
// and a player in no alliance see, a window opened for another alliance,
// the alliance panel's buttons, joining with a message, leaving, the way to
// founding, and the lists of alliances with the search. Replies are handed
// to the recorded transactions as the server would answer them.

#include "game/hud/MemberOptionsFixture.h"

#include "game/hud/alliance/AllianceDialog.h"
#include "game/hud/alliance/AllianceListPanels.h"
#include "game/hud/alliance/AllianceMemberScrollCollection.h"
#include "game/hud/alliance/AllianceScrollCollection.h"
#include "game/hud/alliance/CreateAlliancePanel.h"
#include "game/hud/alliance/CreateJoinMessageDialog.h"
#include "game/hud/alliance/MyAlliancePanel.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/SetPlayerNameDialog.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/ui/InputManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using game::hud::ButtonElement;
using game::hud::HudManager;
using managers::AllianceManager;
using managers::DialogManager;
using managers::TransactionManager;

// Drives the alliance window as a player would and checks what it shows and which requests it
// makes. A test picks the membership first, then calls open(), acts through press() or tapAt(),
// feeds a reply in with answer(), and reads the result through visiblePanels(), shownTabs() and
// fieldText(). Requests are held instead of sent, so a reply arrives exactly when the test hands
// it over and the state in between can be checked. The managers and globals are static and outlive
// a loop pass, which is why the looping tests reset the dialog queue before opening the next
// window.
class AllianceWindowTest : public MemberOptionsFixture {
protected:
    void SetUp() override {
        MemberOptionsFixture::SetUp();
        // Recorded and answered here, never sent.
        TransactionManager::setSendingHeld(true);
        services().m_AlliancesUnlocked = true;
        // A name long enough to join with. The join test shows that an empty or one-letter name
        // brings up the name dialog first, so tests that set no name of their own stay clear of
        // it.
        game::Globals::playerName = "Zoe";
    }
    void TearDown() override {
        // The queue and the window go before the base fixture is taken down. As a member, m_Window
        // would otherwise live until the fixture object is destroyed, which is after TearDown()
        // has finished.
        DialogManager::reset();
        m_Window.reset();
        game::Globals::playerName.clear();
        // The hold is static state, so without this line it would carry over to the next test in
        // the same process.
        TransactionManager::setSendingHeld(false);
        MemberOptionsFixture::TearDown();
    }

    static void leaveAllAlliances() {
        // Resets the whole manager and not just the membership. Call it before open(), because the
        // window chooses its first panel and its tabs by membership.
        AllianceManager::reset();
    }
    // An alliance record as the server sends it; members only when given.
    static rt::Value allianceData(int32_t id, const std::string& name, int32_t memberCount = 3,
                                  int32_t minMedals = 0, bool withMembers = true) {
        // The member_count field and the members array are independent here: the array has one
        // entry whatever count is given, so a case can claim 50 members without building them.
        auto data = rt::Object::create();
        data->set("id", rt::Value(id));
        data->set("name", rt::Value(name));
        data->set("member_count", rt::Value(memberCount));
        data->set("member_min_medals", rt::Value(minMedals));
        data->set("trophies", rt::Value(7));
        // Without members the key is left out altogether instead of holding an empty array. That
        // is the record that makes the panel fetch a second time.
        if (withMembers) {
            auto members = rt::Array::create();
            auto member = rt::Object::create();
            // Derived from the alliance so that leaders of different alliances do not share an id:
            // alliance 58 gives player 900158.
            member->set("player_id", rt::Value(900100 + id));
            member->set("name", rt::Value("Chief"));
            member->set("alliance_id", rt::Value(id));
            member->set("alliance_rank", rt::Value(0));
            members->push(rt::Value(member));
            data->set("members", rt::Value(members));
        }
        return rt::Value(data);
    }
    // The oldest recorded transaction of the service answered with (null, body).
    static void answer(std::string_view service, const rt::Value& body) {
        auto entry = rt::Array::create();
        entry->push(rt::Value::null());
        entry->push(body);
        // A fatal assertion returns only from this helper. If nothing was recorded for the
        // service, the test is marked failed but the calling test body runs on.
        ASSERT_TRUE(TransactionManager::answerHeld(service, entry)) << service;
        HudManager::update();
    }
    static rt::Value list(const std::vector<rt::Value>& alliances) {
        auto array = rt::Array::create();
        for (const auto& alliance : alliances)
            array->push(alliance);
        return rt::Value(array);
    }

    // With the default of -1 no particular alliance is asked for: a member lands on his own,
    // anyone else on the proposed ones. The call replaces m_Window, so a reference from an earlier
    // open() should not be used after it.
    dlg::AllianceDialog& open(int32_t allianceId = -1) {
        m_Window = game::hud::HudCreationManager::allianceDialog(allianceId);
        EXPECT_TRUE(m_Window);
        HudManager::update();
        return *m_Window;
    }
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        // The update before the press lets pending changes reach the button, and clearing the
        // click lock lets two presses follow each other without waiting. The result is compared as
        // a word so that a failure prints why the press did not count.
        HudManager::update();
        ButtonElement::resetClickLock();
        EXPECT_STREQ(ButtonElement::playerPressWord(button->pressAsPlayer()), "pressed");
        HudManager::update();
    }
    // A tap as the player's: at the display's middle on the stage.
    void tapAt(const rt::DisplayObject& display) {
        // The bounds are taken in stage coordinates, the space the tap is given in. A display at x
        // 100 with width 200 is tapped at x 200.
        const rt::Rectangle bounds = display.getBounds(&runtime().stage());
        managers::InputManager::tapAt(rt::Point(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2));
        HudManager::update();
    }
    static bool shown(const std::shared_ptr<ButtonElement>& button) {
        // A missing button counts as hidden, so an expectation of false holds both for a button
        // that is absent and for one that is invisible.
        return button && button->getDisplay()->visible();
    }
    static bool glows(const std::shared_ptr<ButtonElement>& button) {
        // The glow is read as the presence of any filter on the button's display; which filter it
        // is goes unchecked.
        return button && !button->getDisplay()->filters().empty();
    }
    // The visible panels, by their art's instance names.
    std::string visiblePanels() const {
        // Names are joined in a fixed order with a space. A panel wrongly left visible therefore
        // shows up in the comparison, as in "my search" where "search" was expected, and "-"
        // stands for no panel at all.
        std::string names;
        const auto add = [&names](const std::shared_ptr<game::hud::HudElement>& panel) {
            if (panel && panel->getDisplay()->visible())
                names += (names.empty() ? "" : " ") + panel->getDisplay()->name();
        };
        add(m_Window->myAlliancePanel());
        add(m_Window->joinAlliancePanel());
        add(m_Window->createAlliancePanel());
        add(m_Window->searchAlliancesPanel());
        return names.empty() ? "-" : names;
    }
    std::string shownTabs() const {
        std::string names;
        for (const auto& tab : {m_Window->myAllianceButton(), m_Window->joinButton(), m_Window->createButton(),
                                m_Window->searchButton()})
            if (shown(tab))
                names += (names.empty() ? "" : " ") + tab->getDisplay()->name();
        return names;
    }
    static std::string fieldText(const game::hud::HudElement& element, const char* name) {
        auto* container = element.getDisplayAsContainer();
        auto* field = dynamic_cast<rt::TextField*>(container ? container->getChildByName(name).get() : nullptr);
        return field ? field->text() : "<none>";
    }
    // The queued dialog of that class, the latest first.
    template <typename T> static T* front() {
        // The returned pointer is borrowed. The snapshot is gone when this returns, so the dialog
        // must be kept alive by the queue or another owner while the test uses it.
        const auto queued = DialogManager::queueSnapshot();
        for (auto at = queued.rbegin(); at != queued.rend(); ++at)
            if (auto* typed = dynamic_cast<T*>(at->get()))
                return typed;
        return nullptr;
    }

    // Shared ownership keeps the window readable after it has closed, which the isClosed() checks
    // after joining and leaving rely on.
    std::shared_ptr<dlg::AllianceDialog> m_Window;
};

TEST_F(AllianceWindowTest, AMemberOpensOnHisAllianceAndANonMemberOnTheProposedOnes) {
    struct Case {
        const char* what;
        bool member;
        const char* panels;
        const char* tabs;
        std::vector<std::string> sent;
    };
    // The member comes first because he uses the membership the fixture set up, and the second
    // case wipes it. His own record is already at hand, so opening sends nothing, while the other
    // player's window has to ask for proposals.
    const std::vector<Case> cases = {
        {"member", true, "my", "myTab searchTab", {}},
        {"no alliance", false, "join", "joinTab createTab searchTab", {"getAlliances [\"join\",30]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogManager::reset();
        if (!c.member)
            leaveAllAlliances();
        m_Sent.clear();
        auto& window = open();
        EXPECT_EQ(visiblePanels(), c.panels);
        EXPECT_EQ(shownTabs(), c.tabs);
        EXPECT_EQ(sends(), c.sent);
        if (c.member) {
            EXPECT_EQ(window.viewedAllianceId(), kAlliance);
            EXPECT_EQ(fieldText(*window.myAlliancePanel(), "alliance$name"), "Night Owls");
            EXPECT_TRUE(glows(window.myAllianceButton()));
            EXPECT_TRUE(window.myAlliancePanel()->memberList()->getDisplay()->visible());
        } else {
            EXPECT_TRUE(glows(window.joinButton()));
            EXPECT_FALSE(glows(window.searchButton()));
        }
        EXPECT_EQ(window.m_DialogFlag, 176u);
    }
}

TEST_F(AllianceWindowTest, AWindowForAnotherAllianceAsksFirstShowsNothingAndThenThatAlliance) {
    auto& window = open(58);
    EXPECT_EQ(sends(), std::vector<std::string>{"getAlliance [58,true]"}) << "asked before any panel, and only that";
    EXPECT_EQ(visiblePanels(), "-") << "the own alliance does not show in between";
    // The own alliance's tab while 58 is awaited: ignored.
    press(window.myAllianceButton());
    EXPECT_EQ(visiblePanels(), "-");
    EXPECT_EQ(window.viewAllianceId(), 58);
    answer("getAlliance", allianceData(58, "Bears"));
    EXPECT_EQ(visiblePanels(), "my");
    EXPECT_EQ(window.viewedAllianceId(), 58);
    EXPECT_EQ(fieldText(*window.myAlliancePanel(), "alliance$name"), "Bears");
    EXPECT_TRUE(glows(window.myAllianceButton())) << "the tab bar follows the reply";
    // Afterwards the tab shows the own alliance again.
    press(window.myAllianceButton());
    // No reply is handed over between the press and this check: the own record is already held, so
    // the tab can show it at once.
    EXPECT_EQ(window.viewedAllianceId(), kAlliance);
    EXPECT_EQ(fieldText(*window.myAlliancePanel(), "alliance$name"), "Night Owls");

    // The window queued views what the creator is asked for next.
    m_Sent.clear();
    EXPECT_EQ(game::hud::HudCreationManager::allianceDialog(59).get(), &window);
    EXPECT_EQ(window.viewAllianceId(), 59);
    EXPECT_EQ(sends(), std::vector<std::string>{"getAlliance [59,true]"});
    EXPECT_EQ(DialogManager::queueSnapshot().size(), 1u);
}

TEST_F(AllianceWindowTest, TheOwnAlliancesTabBeforeItsRecordArrivedIsIgnoredWhileAnotherIsAwaited) {
    // A member whose alliance record has not come yet.
    leaveAllAlliances();
    // Sets the alliance id and the rank alone. The player counts as a member while
    // playerAlliance() is still null, and the assertion below makes sure of that starting point.
    AllianceManager::setSessionMembership(kAlliance, AllianceManager::kAllianceRankCadet);
    ASSERT_FALSE(AllianceManager::playerAlliance());
    auto& window = open(58);
    press(window.myAllianceButton());
    EXPECT_EQ(window.viewAllianceId(), 58) << "still awaited";
    EXPECT_EQ(visiblePanels(), "-");
    answer("getAlliance", allianceData(58, "Bears"));
    EXPECT_EQ(window.viewedAllianceId(), 58);
    // Nothing awaited: the panel shows, empty of a record it does not have.
    press(window.myAllianceButton());
    EXPECT_EQ(visiblePanels(), "my");
}

TEST_F(AllianceWindowTest, TheAlliancePanelsButtonsFollowMembershipRankMedalsAndRoom) {
    struct Case {
        const char* what;
        int32_t rank;  // -1: in no alliance
        int32_t viewed;
        int32_t medals, minMedals, memberCount;
        bool join, joinEnabled, leave, edit;
    };
    // The rows sit on the limits: medals equal to the minimum are enough (100 of 100) and one
    // fewer is not (99 of 100); 49 members leave room and 50 do not. Editing is offered to ranks 0
    // and 1 but not to 3, and only in the own alliance. Where join is false, joinEnabled is not
    // read.
    const std::vector<Case> cases = {
        {"leader, own", 0, kAlliance, 0, 0, 3, false, true, true, true},
        {"captain, own", 1, kAlliance, 0, 0, 3, false, true, true, true},
        {"lieutenant, own", 3, kAlliance, 0, 0, 3, false, true, true, false},
        {"leader, another", 0, 58, 0, 0, 3, false, true, false, false},
        {"no alliance, enough medals", -1, 58, 100, 100, 49, true, true, false, false},
        {"no alliance, too few medals", -1, 58, 99, 100, 3, true, false, false, false},
        {"no alliance, full", -1, 58, 500, 0, 50, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogManager::reset();
        if (c.rank < 0)
            leaveAllAlliances();
        else
            joinAs(c.rank);
        // adjustMedals() takes a difference, and the medals carry over from case to case. Going
        // from the case with 100 to the one with 99 passes -1, and the next, with 500, passes 401.
        m_Local->adjustMedals(c.medals - m_Local->getMedals());
        ASSERT_EQ(m_Local->getMedals(), c.medals);
        // The own alliance opens without a request, so only the other cases have a reply to hand
        // over. The medal minimum and member count of a case take effect through that reply alone.
        auto& window = open(c.viewed == kAlliance ? -1 : c.viewed);
        if (c.viewed != kAlliance)
            answer("getAlliance", allianceData(c.viewed, "Bears", c.memberCount, c.minMedals));
        const auto& panel = *window.myAlliancePanel();
        ASSERT_EQ(window.viewedAllianceId(), c.viewed);
        EXPECT_EQ(shown(panel.button("JoinButtonMC")), c.join);
        if (c.join) {
            EXPECT_EQ(panel.button("JoinButtonMC")->m_ButtonEnabled, c.joinEnabled);
            ButtonElement::resetClickLock();
            // Pressed for real as well, so that the enabled flag and the actual reaction cannot
            // drift apart. A dialog this opens is cleared by the reset at the start of the next
            // case.
            EXPECT_EQ(panel.button("JoinButtonMC")->pressAsPlayer() == ButtonElement::PlayerPress::Pressed,
                      c.joinEnabled);
            HudManager::update();
        }
        EXPECT_EQ(shown(panel.button("LeaveButtonMC")), c.leave);
        EXPECT_EQ(shown(panel.button("EditButtonMC")), c.edit);
    }
}

TEST_F(AllianceWindowTest, ARecordWithoutMembersShowsAtOnceAndItsListFollowsTheSecondFetch) {
    leaveAllAlliances();
    auto& window = open(58);
    // Drops the request made on opening from the record, so the single one expected below is the
    // repeat caused by the missing members. The opening request can still be answered afterwards.
    m_Sent.clear();
    answer("getAlliance", allianceData(58, "Bears", 3, 0, false));
    const auto& panel = *window.myAlliancePanel();
    EXPECT_EQ(fieldText(panel, "alliance$name"), "Bears") << "shown at once";
    EXPECT_FALSE(panel.memberList()->getDisplay()->visible());
    EXPECT_EQ(sends(), std::vector<std::string>{"getAlliance [58,true]"});
    // A reply that still lacks them asks no more.
    m_Sent.clear();
    answer("getAlliance", allianceData(58, "Bears", 3, 0, false));
    // The repeat happens once. If each reply without members led to another request, a server that
    // keeps leaving them out would be asked without end.
    EXPECT_TRUE(sends().empty());
    EXPECT_FALSE(panel.memberList()->getDisplay()->visible());
    // The members arrive with a later record.
    AllianceManager::getAlliance(58, true, [&window](const auto& record) {
        // Hands the record to the panel directly. The lambda holds the window by reference and
        // runs inside the answer() that follows, while the window is still alive.
        window.myAlliancePanel()->setAlliance(record);
    });
    answer("getAlliance", allianceData(58, "Bears"));
    EXPECT_TRUE(panel.memberList()->getDisplay()->visible());
    // One row although the record claims three members: the rows follow the members array and not
    // member_count.
    EXPECT_EQ(panel.memberList()->rows().size(), 1u);
}

TEST_F(AllianceWindowTest, TheGlowsFollowThePanelAndAHiddenPanelLetsGoOfKeyboardAndDrags) {
    leaveAllAlliances();
    auto& window = open();
    auto* stage = game::Globals::nativeStage;
    ASSERT_TRUE(stage);
    press(window.searchButton());
    EXPECT_EQ(visiblePanels(), "search");
    EXPECT_TRUE(glows(window.searchButton()));
    EXPECT_FALSE(glows(window.joinButton()));
    EXPECT_FALSE(window.joinAlliancePanel()->list()->isEnabled()) << "a hidden list takes no drags";
    EXPECT_TRUE(window.searchAlliancesPanel()->list()->isEnabled());
    // Typing in the search, then another tab: the keyboard goes with the panel.
    stage->setFocus(window.searchAlliancesPanel()->searchText()->textField().get());
    press(window.joinButton());
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_EQ(visiblePanels(), "join");
    EXPECT_TRUE(glows(window.joinButton()));
    EXPECT_FALSE(window.searchAlliancesPanel()->list()->isEnabled());

    joinAs(0);
    DialogManager::reset();
    // A new window is needed after joining, since the panel shown first is decided on opening.
    // From here on only this reference is used, because open() has replaced the window held by the
    // fixture.
    auto& member = open();
    auto list = member.myAlliancePanel()->memberList();
    ASSERT_TRUE(list->isEnabled());
    press(member.searchButton());
    EXPECT_FALSE(list->isEnabled()) << "the member list stops with its hidden panel";
    press(member.myAllianceButton());
    EXPECT_TRUE(list->isEnabled());
}

TEST_F(AllianceWindowTest, AJoinAsksForANameFirstThenTheMessageAndSendsThePlaceholderAsEmpty) {
    struct Case {
        const char* name;
        bool asksName;
    };
    for (const Case& c : {Case{"", true}, Case{"Z", true}, Case{"Zo", false}}) {
        for (const bool accept : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (accept ? " accepted" : " declined"));
            DialogManager::reset();
            leaveAllAlliances();
            game::Globals::playerName = c.name;
            // Cleared for each pass, so that a callback left by an earlier one cannot satisfy the
            // check that this name dialog registered its own.
            services().m_NameCallback = nullptr;
            auto& window = open(58);
            answer("getAlliance", allianceData(58, "Bears"));
            m_Sent.clear();
            press(window.myAlliancePanel()->button("JoinButtonMC"));
            if (c.asksName) {
                auto* naming = front<dlg::SetPlayerNameDialog>();
                ASSERT_TRUE(naming);
                EXPECT_FALSE(front<dlg::CreateJoinMessageDialog>());
                // A name chosen; the join goes on only once the name is stored.
                auto& field = *naming->input()->textField();
                runtime().stage().setFocus(&field);
                // Selecting the whole text makes the typing replace what the field held instead of
                // adding to it.
                field.setSelection(0, field.length());
                field.typeText("Zed");
                runtime().stage().setFocus(nullptr);
                press(naming->confirmButton());
                EXPECT_FALSE(front<dlg::CreateJoinMessageDialog>()) << "not before the name dialog's callback";
                ASSERT_TRUE(services().m_NameCallback);
                // The test plays the part of the stored name by running the callback itself; only
                // then may the message dialog appear.
                services().m_NameCallback();
                HudManager::update();
            }
            auto* message = front<dlg::CreateJoinMessageDialog>();
            ASSERT_TRUE(message);
            // The message is left untouched, so it still reads as the placeholder. The request
            // expected below carries an empty string instead, which keeps the placeholder from
            // being sent as the player's words.
            EXPECT_EQ(message->message(), managers::LocalizationManager::msg("enter_text"));
            press(accept ? message->acceptButton() : message->declineButton());
            if (accept) {
                EXPECT_TRUE(window.isClosed());
                EXPECT_EQ(sends(), std::vector<std::string>{"joinAllianceRequest [58,\"\"]"});
            } else {
                EXPECT_FALSE(window.isClosed());
                EXPECT_TRUE(sends().empty());
            }
        }
    }
}

TEST_F(AllianceWindowTest, LeavingIsConfirmedFirstAndOnlyAYesLeavesAndCloses) {
    // Declining runs first, so that no later case depends on what an accepted leave does to the
    // membership.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        DialogManager::reset();
        auto& window = open();
        m_Sent.clear();
        press(window.myAlliancePanel()->button("LeaveButtonMC"));
        auto* question = front<dlg::ConfirmationDialog>();
        ASSERT_TRUE(question);
        EXPECT_EQ(question->infoTitle(), managers::LocalizationManager::msg("leave_alliance_title"));
        // The comparison above would also hold if the lookup gave the key back untranslated on
        // both sides; this rules that out.
        EXPECT_NE(question->infoTitle(), "leave_alliance_title") << "a raw key on screen";
        press(accept ? question->acceptButton() : question->declineButton());
        EXPECT_EQ(window.isClosed(), accept);
        EXPECT_EQ(sends(), accept ? std::vector<std::string>{"leaveAlliance []"} : std::vector<std::string>{});
    }
}

TEST_F(AllianceWindowTest, FoundingOpensThePanelWhenAffordableElseTheMissingLunarFirst) {
    leaveAllAlliances();
    const int32_t cost = AllianceManager::allianceStartCostLunar();
    ASSERT_GT(cost, 0);
    // Exactly the cost, the smallest balance that must still open the panel.
    m_Local->setGameVar("currency", cost);
    auto& window = open();
    press(window.createButton());
    EXPECT_EQ(visiblePanels(), "create");
    EXPECT_TRUE(glows(window.createButton()));
    EXPECT_EQ(window.createAlliancePanel()->pendingAlliance()->id, -1) << "a founding, no alliance";

    DialogManager::reset();
    services().m_MaxCurrency = cost * 10;
    // One lunar short, so the dialog has to report cost - (cost - 1) = 1 as missing, while its
    // text names the full cost.
    m_Local->setGameVar("currency", cost - 1);
    auto& poor = open();
    press(poor.createButton());
    EXPECT_EQ(visiblePanels(), "join");
    auto* shortage = front<dlg::InsufficientFundsLunarDialog>();
    ASSERT_TRUE(shortage);
    EXPECT_EQ(shortage->remainingLunar(), 1) << "the cost less the lunar held";
    auto arguments = rt::Array::create();
    arguments->push(rt::Value(cost));
    EXPECT_EQ(shortage->infoText(),
              managers::LocalizationManager::msg("alliance_cannot_afford_alliance", rt::Value(arguments)))
        << "the whole cost is named";
    // Calls the continuation directly: 0 leaves the proposed list in place and 1 opens the
    // founding panel. The test does not raise the balance in between, so the continuation is
    // expected to go on without it.
    poor.continueCreateAlliance(0);
    EXPECT_EQ(visiblePanels(), "join");
    poor.continueCreateAlliance(1);
    EXPECT_EQ(visiblePanels(), "create");
}

TEST_F(AllianceWindowTest, ASearchSendsTheTermAsTypedAndTheRowsReplaceEachOther) {
    leaveAllAlliances();
    auto& window = open();
    press(window.searchButton());
    auto& search = *window.searchAlliancesPanel();
    ASSERT_TRUE(search.searchText()->textIsStartText());
    EXPECT_EQ(search.searchText()->textField()->maxChars(), 16);
    m_Sent.clear();
    press(search.searchButton());
    // The start text is still in the field and counts as no term, so nothing follows the "search~"
    // prefix. The press also empties both fields.
    EXPECT_EQ(sends(), std::vector<std::string>{"getAlliances [\"search~\",50]"});
    EXPECT_EQ(search.searchText()->getText(), "");
    EXPECT_EQ(search.fauxSearchText()->getText(), "");

    auto& field = *search.searchText()->textField();
    runtime().stage().setFocus(&field);
    field.setSelection(0, field.length());
    field.typeText(" ab ");
    runtime().stage().setFocus(nullptr);
    // The two fields differ on purpose: the faux one shows the trimmed "ab", while the request
    // below keeps the spaces as typed.
    EXPECT_EQ(search.fauxSearchText()->getText(), "ab");
    m_Sent.clear();
    press(search.searchButton());
    EXPECT_EQ(sends(), std::vector<std::string>{"getAlliances [\"search~ ab \",50]"});

    // Replies go to the oldest getAlliances request first. Opening the window already made one for
    // the proposed alliances, and clearing m_Sent does not withdraw it, so mind the requests still
    // waiting when adding or removing an answer here.
    answer("getAlliances", list({}));
    answer("getAlliances", list({}));
    EXPECT_TRUE(search.showsNoResults());
    EXPECT_TRUE(search.list()->rows().empty());
    press(search.searchButton());
    answer("getAlliances", list({allianceData(61, "Wolves"), allianceData(62, "Wolverines")}));
    EXPECT_FALSE(search.showsNoResults());
    const auto rows = search.list()->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0]->height(), 80);
    EXPECT_DOUBLE_EQ(rows[0]->y(), 0);
    // The first row's height of 80 plus a gap of 12.
    EXPECT_DOUBLE_EQ(rows[1]->y(), 92);
    EXPECT_TRUE(rows[1]->cacheAsBitmap());
    EXPECT_EQ(fieldText(*search.list()->getChildElementByDisplay(rows[1].get()), "alliance$name"), "Wolverines");
    // A tap on the second row shows the second alliance.
    m_Sent.clear();
    tapAt(*rows[1]);
    EXPECT_EQ(visiblePanels(), "my");
    // Shown without a further reply, since the record from the search already carries its members.
    EXPECT_EQ(window.viewedAllianceId(), 62);
    EXPECT_EQ(fieldText(*window.myAlliancePanel(), "alliance$name"), "Wolverines");
}

TEST_F(AllianceWindowTest, TheListScrollsThirtyPastItsLastRowAndNotWhenShort) {
    leaveAllAlliances();
    auto& proposed = *open().joinAlliancePanel();
    // The list's window, in the list's own units.
    const auto window = proposed.list()->getDisplayAsContainer()->getChildByName("window");
    ASSERT_TRUE(window);
    // Read from the art instead of written down, so that the expected limit follows a changed
    // window height.
    const double mask = window->height();
    struct Case {
        int count;
        double limit;
    };
    // Eight rows take 8 * 80 + 7 * 12 = 724; less the window's height and plus 30, that is how far
    // the list may scroll. With a window of 400 the limit would be 354. Two rows take only 172,
    // fit without scrolling and get no extra 30.
    for (const Case& c : {Case{2, 0}, Case{8, 8 * 80 + 7 * 12 - mask + 30}}) {
        SCOPED_TRACE(c.count);
        std::vector<rt::Value> alliances;
        for (int index = 0; index < c.count; ++index)
            alliances.push_back(allianceData(70 + index, "A" + std::to_string(index)));
        // Turns the raw data into records and gives them to the panel directly, so no request has
        // to be answered and each pass replaces the rows of the one before.
        proposed.setAllianceList(AllianceManager::updateAllianceVOs(list(alliances).as<rt::Array>()));
        HudManager::update();
        EXPECT_EQ(proposed.list()->rows().size(), static_cast<size_t>(c.count));
        EXPECT_DOUBLE_EQ(proposed.list()->scrollLimit(), std::max(0.0, c.limit));
    }
}

} // namespace
} // namespace vex::test
