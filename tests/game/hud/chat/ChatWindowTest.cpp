// The chat window over the bundled art, under a host as the home and
// challenge screens hold it: the slide on the runtime clock, the page it
// chooses, the room buttons and their paging, and the keep-open flag.

#include "game/hud/MemberOptionsFixture.h"
#include "game/hud/HudEvent.h"
#include "game/hud/chat/AllianceChatPanel.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/hud/chat/GlobalChatPanel.h"
#include "game/hud/chat/GlobalChatScrollCollection.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/events/vo/TutorialSetTag.h"
#include "managers/social/GlobalChatManager.h"
#include "rt/display/MovieClip.h"
#include "rt/filters/GlowFilter.h"
#include "rt/lang/Vector.h"
#include "managers/session/GlobalDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::ButtonElement;
using game::hud::ChatWindow;
using game::hud::HudManager;
using managers::GlobalChatManager;
using managers::TutorialManager;

// Stands in for the alliance services so a test decides by itself whether the comm tower has been
// upgraded. Any other building type answers false, even with the flag set.
class ChatWindowAlliances final : public managers::AllianceServices {
public:
    bool firstBuildingUpgraded(std::string_view type) override { return type == "comm tower" && m_CommTower; }
    bool m_CommTower = false;
};

// The window marks its chosen tab and current room with a glow filter, so the tests read the mark
// from the filter list. The cast to GlowFilter lets other kinds of filter on the same display pass
// without counting.
bool chatWindowGlows(const ButtonElement& button) {
    for (const auto& filter : button.getDisplay()->filters())
        if (std::dynamic_pointer_cast<rt::GlowFilter>(filter))
            return true;
    return false;
}

// Returns 0 when the display is no movie clip. The room test expects frame 1 or 2, so a button
// built on the wrong kind of art fails there instead of passing by chance.
int chatWindowFrame(const ButtonElement& button) {
    const auto* clip = dynamic_cast<const rt::MovieClip*>(button.getDisplay().get());
    return clip ? clip->currentFrame() : 0;
}

// Holds one window per test, built on the first call to window(). The chat, tutorial and alliance
// managers keep static state, so SetUp and TearDown reset them around each test, and the tests
// with a case table call the same pair between cases.
class ChatWindowTest : public MemberOptionsFixture {
protected:
    void SetUp() override {
        MemberOptionsFixture::SetUp();
        // Static state such as the keep-open flag outlives a window object, so it is cleared
        // before the test as well as after it.
        ChatWindow::reset();
        GlobalChatManager::reset();
        GlobalChatManager::init();
        // The language becomes the first part of the room key sent to the server: "en" with room 2
        // goes out as "en2".
        GlobalChatManager::setChatLanguage("en");
        // The previous services are kept so that TearDown can put them back for whatever test runs
        // next.
        m_PreviousAlliances = managers::AllianceServices::install(m_Alliances);
        // One tutorial set whose only lesson is the last one: index 1 has it done.
        auto sets = rt::VectorObject::create(managers::vo::TutorialSetTag::kAlias);
        auto set = std::make_shared<managers::vo::TutorialSetTag>();
        // The set holds a single lesson, so tutorial index 0 means it is still to do and index 1
        // means it is behind the player.
        set->m_Id = 1;
        set->m_Tutorials = rt::Vector<int32_t>::create({TutorialManager::kTutorialLAST});
        sets->items().emplace_back(set);
        managers::GlobalDataManager::setData(TutorialManager::kDataKeySetTags, rt::Value(sets));
        // The set is stored before the manager is reset and started, so the manager begins with
        // its data already in place.
        TutorialManager::reset();
        TutorialManager::init();
        m_PreviousTutorials = managers::TutorialServices::install(m_Tutorials);
        // The lesson counts as done by default, which gives a player without an alliance the
        // global page. Tests that need it undone set index 0 after SetUp.
        m_Tutorials->setTutorialIndex(1);
    }
    // The order matters: pending HUD work runs while the window still exists, the host is cleaned
    // up before its pointer and the window's are dropped, and the static managers go back last,
    // when no element is left to use them.
    void TearDown() override {
        HudManager::update();
        if (m_Host)
            m_Host->cleanup();
        m_Host.reset();
        m_Window.reset();
        // The holder is absent when a test never called window(), and it may already be off the
        // stage, so both are checked before removal.
        if (m_Holder && m_Holder->parent())
            m_Holder->parent()->removeChild(m_Holder.get());
        ChatWindow::reset();
        GlobalChatManager::reset();
        managers::TutorialServices::install(m_PreviousTutorials);
        TutorialManager::reset();
        managers::AllianceServices::install(m_PreviousAlliances);
        MemberOptionsFixture::TearDown();
    }

    // The window of the bundled art at `startX` under a host at `hostX`,
    // taken off at once as the hosts do.
    ChatWindow& window(double startX = -600, double hostX = 0) {
        // Built once and then reused, so startX and hostX count on the first call alone. After
        // TearDown has dropped m_Window, the next call builds a fresh window with its own
        // arguments.
        if (!m_Window) {
            m_Holder = rt::Sprite::create();
            m_Holder->setName("chatHost");
            m_Holder->setX(hostX);
            runtime().stage().addChild(m_Holder);
            m_Art = art::ArtLibrary::create("ChatWindowDialogMC");
            // EXPECT is used because gtest's ASSERT macros return without a value, which a
            // function returning a reference cannot do.
            EXPECT_TRUE(m_Art);
            m_Art->setName("chat");
            m_Art->setX(startX);
            m_Holder->addChild(m_Art);
            m_Host = game::hud::HudElement::create<game::hud::HudElement>(m_Holder, nullptr);
            // The host wraps the holder's display tree, so the art must already be a named child
            // of the holder when the host is created. That is how the window can be looked up as a
            // child element.
            m_Window = m_Host->getChildElement<ChatWindow>();
            EXPECT_TRUE(m_Window);
            // The element outlives this removal because m_Art and m_Window still own it. A window
            // that is off the display list is the closed state that the opening starts from.
            m_Holder->removeChild(m_Art.get());
            // Counts the closings announced and keeps whether the last event bubbled, for the test
            // of the keep-open flag.
            m_Window->addEventListener(ChatWindow::kEventChatWindowClosed, [this](rt::Event& event) {
                ++m_Closes;
                m_ClosedBubbles = event.bubbles();
            });
            HudManager::update();
        }
        return *m_Window;
    }
    // The host's opening: the display back on, then the slide.
    void open() {
        window();
        // The slide-out takes the art off its parent, so a second opening has to attach it again.
        // After a retract that has not finished, the art is still attached and stays as it is.
        if (!m_Art->parent())
            m_Holder->addChild(m_Art);
        window().extend();
    }
    void openFully() {
        open();
        // Ten frames leave room to spare: from -600 the slide needs seven steps of 89.1 to reach
        // -1. A start much further out would need more frames.
        runtime().runFrames(10);
        ASSERT_EQ(window().slide(), ChatWindow::Slide::Open);
    }
    double x() const { return m_Art->x(); }

    // Presses the way a player does, so a hidden or disabled button refuses. A null button fails
    // the expectation and reports Hidden rather than crashing the test.
    ButtonElement::PlayerPress press(const std::shared_ptr<ButtonElement>& button) {
        // Buttons share one click lock, which would swallow a second press made shortly after the
        // first.
        ButtonElement::resetClickLock();
        EXPECT_TRUE(button);
        const auto pressed = button ? button->pressAsPlayer() : ButtonElement::PlayerPress::Hidden;
        // Runs the HUD's pending work, so that what a test reads next already shows the effect of
        // the press.
        HudManager::update();
        return pressed;
    }

    // Call this after SetUp, which resets the chat manager, and before the window opens, since the
    // opening lays out the page from these totals.
    static void rooms(int32_t total, int32_t perPage) {
        GlobalChatManager::g_TotalChatRooms = total;
        GlobalChatManager::g_ChatRoomButtonsPerPage = perPage;
    }

    std::vector<std::string> labels() {
        auto& chat = window();
        return {chat.roomAName(), chat.roomBName(), chat.roomCName(), chat.roomDName()};
    }
    // A room counts as shown when its button is both visible and enabled, so a button that is
    // merely hidden or merely disabled reads false.
    std::vector<bool> roomsShown() {
        std::vector<bool> shown;
        for (int32_t button = 0; button < ChatWindow::kRoomButtons; ++button) {
            const auto& room = window().roomButton(button);
            shown.push_back(room && room->getDisplay()->visible() && room->m_ButtonEnabled);
        }
        return shown;
    }

    std::shared_ptr<ChatWindowAlliances> m_Alliances = std::make_shared<ChatWindowAlliances>();
    std::shared_ptr<managers::AllianceServices> m_PreviousAlliances;
    std::shared_ptr<managers::TutorialServices> m_Tutorials = std::make_shared<managers::TutorialServices>();
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    std::shared_ptr<rt::Sprite> m_Holder;
    std::shared_ptr<rt::DisplayObject> m_Art;
    std::shared_ptr<game::hud::HudElement> m_Host;
    std::shared_ptr<ChatWindow> m_Window;
    int m_Closes = 0;
    // Starts true so that a later false proves the listener ran and received an event that does
    // not bubble.
    bool m_ClosedBubbles = true;
};

// ---- the slide --------------------------------------------------------------------------------------

TEST_F(ChatWindowTest, SlidesInAt2700ASecondThenEnablesAndSlidesOutToDetach) {
    auto& chat = window();
    EXPECT_EQ(chat.startX(), -600);
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::Closed);
    open();
    std::vector<double> in = {x()};
    // The cap of 20 samples ends the loop if the slide never finishes, and the size check below
    // then reports it.
    while (chat.isSliding() && in.size() < 20) {
        runtime().runFrame();
        in.push_back(x());
    }
    const std::vector<double> expectedIn = {-600, -510.9, -421.8, -332.7, -243.6, -154.5, -65.4, -1};
    ASSERT_EQ(in.size(), expectedIn.size());
    for (size_t step = 0; step < in.size(); ++step)
        EXPECT_NEAR(in[step], expectedIn[step], 1e-9) << step;
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::Open);
    ASSERT_TRUE(chat.allianceChatPanel());
    EXPECT_TRUE(chat.allianceChatPanel()->isEnabled());

    chat.retract();
    EXPECT_FALSE(chat.allianceChatPanel()->isEnabled()) << "the pages go quiet before the slide";
    std::vector<double> out = {x()};
    while (chat.isSliding() && out.size() < 20) {
        runtime().runFrame();
        out.push_back(x());
    }
    const std::vector<double> expectedOut = {-1, -90.1, -179.2, -268.3, -357.4, -446.5, -535.6, -600};
    ASSERT_EQ(out.size(), expectedOut.size());
    for (size_t step = 0; step < out.size(); ++step)
        EXPECT_NEAR(out[step], expectedOut[step], 1e-9) << step;
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::Closed);
    // Once closed, the window removes its own display from the host, which is why open() has to
    // add it back.
    EXPECT_EQ(m_Art->parent(), nullptr);
    // One complete opening and closing asks for a single refresh of the main HUD, not one per
    // frame.
    EXPECT_EQ(std::count(services().m_Calls.begin(), services().m_Calls.end(), "updateMainHudDisplay"), 1);
}

// The target is one pixel left of the screen edge, seen from the host: its offset is divided by
// the scale and taken away. A host at 100 with scale 2 gives -50 - 1 = -51. A host at 75 gives
// 37.5, and the target comes out as the whole number -38.
TEST_F(ChatWindowTest, TheTargetFollowsTheHostAndTheScaleAndALongFrameStopsOnIt) {
    struct Case {
        double start, hostX, scale, target, afterOneSecond;
    };
    const std::vector<Case> cases = {
        {-600, 0, 1, -1, -1},
        {-600, 100, 2, -51, -51},
        {-600, 75, 2, -38, -38},
        // Far off: one second moves 2700 and no further.
        {-5000, 0, 1, -1, -2300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + c.hostX);
        // Each case needs its own window, because window() ignores its arguments once one exists.
        // The fixture is therefore taken down and set up again by hand, which also undoes the
        // SetUp that gtest ran before the first case.
        TearDown();
        SetUp();
        game::Globals::s_GlobalScale = c.scale;
        window(c.start, c.hostX);
        open();
        EXPECT_DOUBLE_EQ(window().slideTarget(), c.target);
        // The clock jumps a full second before the due calls run, so the slide sees one long step.
        // From -600 that step would overshoot by far and must stop on the target; from -5000 it
        // reaches -2300 and the slide is still running.
        runtime().wait(1000);
        runtime().runDueCalls();
        EXPECT_DOUBLE_EQ(x(), c.afterOneSecond);
        EXPECT_EQ(window().isSliding(), c.afterOneSecond != c.target);
        // The scale is global, so it is put back for the next case and for later tests.
        game::Globals::s_GlobalScale = 1;
    }
}

// Three frames of 89.1 bring the window from -600 to -332.7. Each reversal carries on from the
// current position, so one frame out gives -421.8 and one frame back in gives -332.7 again, with
// no jump to either end.
TEST_F(ChatWindowTest, ARetractWhileSlidingInTurnsBackFromWhereItIs) {
    window();
    open();
    runtime().runFrames(3);
    ASSERT_NEAR(x(), -332.7, 1e-9);
    window().retract();
    runtime().runFrame();
    EXPECT_NEAR(x(), -421.8, 1e-9);
    EXPECT_EQ(window().slide(), ChatWindow::Slide::SlidingOut);
    // And an opening during the slide-out turns it back in.
    window().extend();
    runtime().runFrame();
    EXPECT_NEAR(x(), -332.7, 1e-9);
    EXPECT_EQ(window().slide(), ChatWindow::Slide::SlidingIn);
}

TEST_F(ChatWindowTest, ExtendOnAnOpenWindowAndRetractOnAClosedOrKeptOneChangeNothing) {
    auto& chat = window();
    // The window has not been opened yet, so this retract must neither move it nor start a slide.
    chat.retract();
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::Closed);
    EXPECT_EQ(x(), -600);
    openFully();
    chat.extend();
    runtime().runFrame();
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::Open);
    EXPECT_EQ(x(), -1);

    ChatWindow::keepExtended(true);
    // With the flag set, a retract does nothing at all: the window stays put and its pages stay
    // enabled, where a normal retract would disable them before moving.
    chat.retract();
    runtime().runFrames(3);
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::Open);
    EXPECT_TRUE(chat.allianceChatPanel()->isEnabled());
    // The close button still says it was pressed, once.
    EXPECT_EQ(press(chat.chatButton()), ButtonElement::PlayerPress::Pressed);
    // The count is 1 after both the direct retract and the press, so the event comes from the
    // close button and not from retract().
    EXPECT_EQ(m_Closes, 1);
    EXPECT_FALSE(m_ClosedBubbles);
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::Open);

    // Cleared while open, the window stays until the next retract.
    ChatWindow::keepExtended(false);
    // Clearing the flag does not carry out the retract refused earlier. The window waits for a new
    // one, here from the close button.
    runtime().runFrames(2);
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::Open);
    EXPECT_EQ(press(chat.chatButton()), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(m_Closes, 2);
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::SlidingOut);
}

// The flag belongs to the class and not to one window, so it can be set before any window is built
// and still blocks the retract of the one built later.
TEST_F(ChatWindowTest, AFlagSetBeforeAnyWindowIsHonouredByALaterOne) {
    ChatWindow::keepExtended(true);
    window();
    openFully();
    window().retract();
    runtime().runFrames(2);
    EXPECT_EQ(window().slide(), ChatWindow::Slide::Open);
}

// ---- the page it chooses ----------------------------------------------------------------------------

TEST_F(ChatWindowTest, ThePageChosenOnOpening) {
    enum Panel { None, Global, Alliance };
    struct Case {
        const char* name;
        bool member, lessonDone, commTower;
        Panel panel;
        bool reminder, globalTab, allianceTab;
    };
    const std::vector<Case> cases = {
        {"member", true, false, true, Alliance, false, false, true},
        {"chat lesson done", false, true, false, Global, false, true, false},
        {"comm tower upgraded", false, false, true, Alliance, true, false, true},
        {"neither", false, false, false, None, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The base fixture starts with the player in an alliance, so resetting the manager is what
        // makes a player without one.
        if (!c.member)
            managers::AllianceManager::reset();
        m_Tutorials->setTutorialIndex(c.lessonDone ? 1 : 0);
        m_Alliances->m_CommTower = c.commTower;
        openFully();
        auto& chat = window();
        const int32_t expected = c.panel == Global     ? ChatWindow::kChatPanelGlobal
                                 : c.panel == Alliance ? ChatWindow::kChatPanelAlliance
                                                       : ChatWindow::kChatPanelNone;
        EXPECT_EQ(chat.activePanel(), expected);
        EXPECT_EQ(chat.globalChatPanel()->isEnabled(), c.panel == Global);
        // The alliance page can be active without its chat: a player who is not a member sees the
        // reminder while the chat panel stays disabled.
        EXPECT_EQ(chat.allianceChatPanel()->isEnabled(), c.panel == Alliance && c.member);
        ASSERT_TRUE(chat.allianceReminderPanel());
        EXPECT_EQ(chat.allianceReminderPanel()->getDisplay()->visible(), c.reminder);
        EXPECT_EQ(chat.globalButton()->getDisplay()->visible(), c.globalTab);
        EXPECT_EQ(chat.allianceButton()->getDisplay()->visible(), c.allianceTab);
        EXPECT_EQ(chatWindowGlows(*chat.globalButton()), c.panel == Global);
        EXPECT_EQ(chatWindowGlows(*chat.allianceButton()), c.panel == Alliance);
    }
}

TEST_F(ChatWindowTest, TheTabsChooseTheChoiceOutlivesAClosingAndGlobalCanBeTakenAway) {
    managers::AllianceManager::reset();
    // Lesson done and tower upgraded together offer both tabs, and the opening picks the global
    // page first.
    m_Alliances->m_CommTower = true;
    openFully();
    auto& chat = window();
    ASSERT_EQ(chat.activePanel(), ChatWindow::kChatPanelGlobal);
    // Without an alliance the alliance tab shows the invitation.
    EXPECT_EQ(press(chat.allianceButton()), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(chat.activePanel(), ChatWindow::kChatPanelAlliance);
    EXPECT_TRUE(chat.allianceReminderPanel()->getDisplay()->visible());
    EXPECT_FALSE(chat.allianceChatPanel()->isEnabled());
    EXPECT_FALSE(chat.globalChatPanel()->isEnabled());

    EXPECT_EQ(press(chat.globalButton()), ButtonElement::PlayerPress::Pressed);
    chat.retract();
    runtime().runFrames(10);
    ASSERT_EQ(chat.slide(), ChatWindow::Slide::Closed);
    EXPECT_FALSE(chat.globalChatPanel()->isEnabled());
    openFully();
    EXPECT_EQ(chat.activePanel(), ChatWindow::kChatPanelGlobal);
    EXPECT_TRUE(chat.globalChatPanel()->isEnabled());
    EXPECT_FALSE(chat.allianceReminderPanel()->getDisplay()->visible());

    // Disabling takes effect on the tab at the next updateDisplay(): the button is hidden and also
    // loses its click function.
    chat.disableGlobalChat();
    chat.updateDisplay();
    HudManager::update();
    EXPECT_FALSE(chat.globalButton()->getDisplay()->visible());
    EXPECT_FALSE(chat.globalButton()->getClickFunction());
}

// ---- rooms ------------------------------------------------------------------------------------------

TEST_F(ChatWindowTest, RoomPagesWrapAndRoomsPastTheTotalAreHidden) {
    struct Case {
        const char* name;
        int32_t total, perPage, room;
        int arrow; // -1 left, 0 none, 1 right
        int32_t range;
        std::vector<std::string> labels;
        std::vector<bool> shown;
        int marked; // the button of the current room, -1 none
    };
    const std::vector<Case> cases = {
        {"10 rooms, left from 0", 10, 4, 0, -1, 6, {"7", "8", "9", "10"}, {true, true, true, true}, -1},
        {"10 rooms, right from 8", 10, 4, 8, 1, 2, {"3", "4", "5", "6"}, {true, true, true, true}, -1},
        {"6 rooms of 3, room 4", 6, 3, 4, 0, 3, {"4", "5", "6", ""}, {true, true, true, false}, 1},
        {"6 rooms of 3, left from 3", 6, 3, 3, -1, 5, {"6", "", "", ""}, {true, false, false, false}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        managers::AllianceManager::reset();
        // The page size decides where the range starts on opening: room 4 with three per page lies
        // on the page starting at 3, so button 1 is the marked one.
        rooms(c.total, c.perPage);
        if (c.room)
            GlobalChatManager::setChatRoomNumber(c.room);
        openFully();
        auto& chat = window();
        ASSERT_EQ(chat.activePanel(), ChatWindow::kChatPanelGlobal);
        EXPECT_TRUE(chat.leftArrowButton()->getDisplay()->visible());
        if (c.arrow)
            EXPECT_EQ(press(c.arrow < 0 ? chat.leftArrowButton() : chat.rightArrowButton()),
                      ButtonElement::PlayerPress::Pressed);
        EXPECT_EQ(chat.currentChatRoomsRange(), c.range);
        EXPECT_EQ(labels(), c.labels);
        EXPECT_EQ(roomsShown(), c.shown);
        for (int32_t button = 0; button < ChatWindow::kRoomButtons; ++button) {
            const auto& room = *chat.roomButton(button);
            const bool marked = button == c.marked;
            // The mark stays with the joined room, not with a button position, so after paging
            // away no button carries it. The marked button also shows frame 2 and does not scale
            // when clicked.
            EXPECT_EQ(chatWindowGlows(room), marked) << button;
            EXPECT_EQ(chatWindowFrame(room), marked ? 2 : 1) << button;
            EXPECT_EQ(room.m_ScaleWithClick, !marked) << button;
        }
    }
}

TEST_F(ChatWindowTest, ArrowsHideWhenOnePageHoldsEveryRoomAndLabelsEmptyOnTheAlliancePage) {
    managers::AllianceManager::reset();
    m_Alliances->m_CommTower = true;
    // Four rooms at four a page fit on one page, so there is nothing to page to, and the arrows
    // are disabled as well as hidden.
    rooms(4, 4);
    openFully();
    auto& chat = window();
    ASSERT_EQ(chat.activePanel(), ChatWindow::kChatPanelGlobal);
    for (const auto& arrow : {chat.leftArrowButton(), chat.rightArrowButton()}) {
        EXPECT_FALSE(arrow->getDisplay()->visible());
        EXPECT_FALSE(arrow->m_ButtonEnabled);
    }
    EXPECT_EQ(labels(), (std::vector<std::string>{"1", "2", "3", "4"}));
    press(chat.allianceButton());
    EXPECT_EQ(labels(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(roomsShown(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(ChatWindowTest, AnotherRoomKeepsTheWindowOpenUntilItsMessagesArrive) {
    managers::AllianceManager::reset();
    rooms(6, 3);
    openFully();
    auto& chat = window();
    ASSERT_EQ(chat.currentChatRoom(), 0);
    // Forgets what the opening sent, so that the checks below see just the calls made by the room
    // buttons.
    m_Sent.clear();
    // The current room: nothing.
    EXPECT_EQ(press(chat.roomButton(0)), ButtonElement::PlayerPress::Pressed);
    EXPECT_TRUE(m_Sent.empty());
    EXPECT_FALSE(ChatWindow::isKeptExtended());

    // Choosing another room does several things at once: it sends the new room key, empties the
    // log, shows the loading sign and sets the keep-open flag until the answer comes.
    EXPECT_EQ(press(chat.roomButton(2)), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(chat.currentChatRoom(), 2);
    EXPECT_TRUE(ChatWindow::isKeptExtended());
    EXPECT_NE(HudManager::loadingSummary().find(std::string(ChatWindow::kLoadingKey)), std::string::npos);
    EXPECT_EQ(std::count(m_Sent.begin(), m_Sent.end(), "updatePlayerLanguage [\"en2\"]"), 1) << m_Sent.size();
    ASSERT_TRUE(chat.globalChatPanel()->chatLog());
    EXPECT_TRUE(chat.globalChatPanel()->chatLog()->rows().empty());
    // A dialog opened meanwhile does not close it.
    chat.retract();
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::Open);

    // Called by hand in place of the server's answer. It lifts the flag and the loading sign, and
    // the mark moves from button 0 to button 2.
    chat.onChangeChatRoom({});
    HudManager::update();
    EXPECT_FALSE(ChatWindow::isKeptExtended());
    EXPECT_EQ(HudManager::loadingSummary().find(std::string(ChatWindow::kLoadingKey)), std::string::npos);
    EXPECT_TRUE(chatWindowGlows(*chat.roomButton(2)));
    EXPECT_FALSE(chatWindowGlows(*chat.roomButton(0)));
}

} // namespace

} // namespace vex::test
