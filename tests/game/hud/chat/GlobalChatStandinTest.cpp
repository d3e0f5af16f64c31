// The global chat page against the stand-in server on loopback: a line sent
// from the page comes back in the poll, a report is stored once, a
// moderator's silence through the popup and its confirmation stops the
// author's messages.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/app/Globals.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/GlobalChatOptions.h"
#include "game/hud/chat/GlobalChatPanel.h"
#include "game/hud/chat/GlobalChatScrollCollection.h"
#include "game/hud/chat/GlobalChatScrollItem.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/player/PlayerServices.h"
#include "game/session/SocialBindings.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/SocialServices.h"
#include "managers/social/vo/GlobalChatMessageVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::GlobalChatPanel;
using game::hud::HudManager;
using managers::GlobalChatManager;
using managers::TransactionManager;

// Runs the real client against the server and checks both ends: the rows on the page and the
// tables in the database. A test calls start() first, stores what it needs, then opens the page
// with page() and fetches new lines with poll().
class GlobalChatStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is checked
        // here before anything is built on a server or client that may not be there.
        if (HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        game::hud::HudServices::install(nullptr);
        game::hud::HudServices::installDialogServices();
        game::installSocialBindings();
        game::hud::HudVariableManager::init();
        m_Stage = rt::NativeStage::create(1024, 768);
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        m_Hud = rt::Sprite::create();
        m_Display->addLayer(m_Hud, "hud");
        for (const char* name : {"dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        // The layers hang under the stage, so that mouse events injected into the stage can find
        // the page's buttons.
        m_Stage->addChild(m_Display);
    }
    void TearDown() override {
        // The page goes first, while the HUD manager, the display and the chat manager it works
        // with are still in place.
        closePage();
        managers::DialogManager::reset();
        HudManager::reset();
        engine::NativeDisplay::reset();
        m_Display.reset();
        m_Hud.reset();
        // Globals holds a plain pointer to the stage, so it is cleared before the stage is
        // released and never points at a freed one.
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        GlobalChatManager::reset();
        managers::SocialServices::install(nullptr);
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
    }

    int64_t self() const { return static_cast<int64_t>(game::Globals::playerID); }

    // The client started afresh, in English room 0 as the game load joins it.
    void start() {
        const auto player = startClient();
        ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        // The chat manager is static and may still hold the room of an earlier start, so it is
        // reset before it joins again.
        GlobalChatManager::reset();
        GlobalChatManager::init();
        GlobalChatManager::setChatLanguage("en");
        GlobalChatManager::setChatRoomNumber(0);
        TransactionManager::flush();
        // Waits for the room change itself as well as for a quiet line. The flag then stays set
        // until the page's first refresh clears it.
        ASSERT_TRUE(pumpUntil([] { return sentAndAnswered() && GlobalChatManager::hasChangedChatRoom(); }))
            << allLog();
        // The answer to the room change can lead to further calls, so the queue is drained once
        // more before the test goes on.
        ASSERT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
    }

    // The id also goes into the uuid, so players stored with different ids do not share one:
    // 900002 becomes "uuid-900002".
    void storePlayer(int64_t id, const std::string& name) {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database
            ->query("INSERT INTO players (id, uuid, name, created, last_active) VALUES (?, ?, ?, 0, 0)", id,
                    "uuid-" + std::to_string(id), name)
            .run();
    }
    // Another player's line in room "en0", as the server stores a send.
    void storeLine(int64_t author, const std::string& content) {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database
            ->query("INSERT INTO chat_messages (room, type, author_id, author_name, content, created) "
                    "VALUES ('en0', 1, ?, '', ?, 5)",
                    author, content)
            .run();
    }

    // Builds the page on the first call and returns the same one afterwards. Enabling it sends
    // requests, and it returns after they are answered and drawn, so a test can look at the rows
    // at once.
    GlobalChatPanel& page() {
        if (!m_Page) {
            auto holder = rt::Sprite::create();
            m_Hud->addChild(holder);
            auto art = art::ArtLibrary::create("GlobalChatWindowMC");
            EXPECT_TRUE(art);
            art->setName("globalChatPage");
            holder->addChild(art);
            m_Page = game::hud::HudElement::create<GlobalChatPanel>(art, nullptr);
            HudManager::update();
            m_Page->enable();
            TransactionManager::flush();
            EXPECT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
            HudManager::update();
        }
        return *m_Page;
    }
    // Does no harm when no page was opened. Pending HUD work runs before the cleanup, so none of
    // it is left to reach a page that is gone.
    void closePage() {
        HudManager::update();
        if (m_Page)
            m_Page->cleanup();
        m_Page.reset();
    }

    // The poll of the manager's five-second timer, answered and drawn.
    void poll() {
        // Calls the timer's handler directly, so the test does not have to wait five seconds for
        // each poll.
        GlobalChatManager::onTimerFiveSeconds();
        TransactionManager::flush();
        ASSERT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
        page().updateDisplay();
        HudManager::update();
    }
    // A condition with a side effect: each check also flushes the queue, so calls added by an
    // answer go out while pumpUntil keeps asking. It is true when the last call is complete and no
    // batch is waiting.
    static bool sentAndAnswered() {
        TransactionManager::flush();
        return TransactionManager::isLastCallComplete() && TransactionManager::waitingBatchCount() == 0;
    }

    // The row showing a message of that author and text, or null.
    std::shared_ptr<game::hud::GlobalChatScrollItem> rowOf(int64_t author, const std::string& original) {
        for (const auto& row : page().chatLog()->rows())
            if (row->message() && row->message()->m_AuthorId == author && row->message()->m_OriginalContent == original)
                return row;
        return nullptr;
    }

    // A tap as the player taps (a second after anything else, past the buttons' shared press lock).
    ButtonElement::PlayerPress press(ButtonElement& button) {
        ButtonElement::resetClickLock();
        clock->advance(1000);
        const auto pressed = button.pressAsPlayer();
        HudManager::update();
        return pressed;
    }
    // The options button is a plain display object and not a ButtonElement, so it cannot be
    // pressed through press(). The tap goes in as mouse events on the stage instead.
    void tapOptions(const game::hud::GlobalChatScrollItem& row) {
        const auto& button = row.optionsButton();
        ASSERT_TRUE(button && button->visible());
        // The button's x and y are measured in its parent, so the parent does the conversion to
        // stage coordinates. The added 12 and 6 move the point off the button's origin and onto
        // its face.
        const rt::Point at = button->parent()->localToGlobal(rt::Point(button->x() + 12, button->y() + 6));
        clock->advance(1000);
        m_Stage->injectMouse("mouseDown", at.x, at.y);
        m_Stage->injectMouse("mouseUp", at.x, at.y);
        HudManager::update();
    }
    // Finds a popup button by the name of its art class. It returns null when no popup exists, so
    // tests check the result before pressing it.
    std::shared_ptr<ButtonElement> popupButton(std::string_view artClass) {
        const auto& popup = page().chatLog()->globalChatOptions();
        return popup ? popup->button(artClass) : nullptr;
    }

    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<rt::Sprite> m_Hud;
    std::shared_ptr<GlobalChatPanel> m_Page;
};

TEST_F(GlobalChatStandinTest, ALineSentFromThePageComesBackInThePoll) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(GlobalChatManager::hasChangedChatRoom());
    auto& chat = page();
    // The page's first refresh of the joined room marks the room change done.
    EXPECT_FALSE(GlobalChatManager::hasChangedChatRoom());
    ASSERT_TRUE(chat.inputText() && chat.sendButton());
    // Typed through the text field as a player would, so the line takes the same way to the send
    // button as real input.
    chat.inputText()->textField()->typeText("hello");
    ASSERT_EQ(press(*chat.sendButton()), ButtonElement::PlayerPress::Pressed);
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
    // Checked before the poll: the line is already stored on the server under the player's own id,
    // exactly once, so the row found afterwards can be traced back to it.
    EXPECT_EQ(column("SELECT content FROM chat_messages WHERE author_id = " + std::to_string(self())),
              std::vector<std::string>{"hello"});
    ASSERT_NO_FATAL_FAILURE(poll());
    const auto row = rowOf(self(), "hello");
    ASSERT_TRUE(row) << allLog();
    EXPECT_EQ(row->contentText()->getText(), "hello");
    EXPECT_FALSE(row->optionsButton()->visible()) << "no options on the player's own line";
}

TEST_F(GlobalChatStandinTest, AMuteAndAnUnmuteSurviveARestart) {
    ASSERT_NO_FATAL_FAILURE(start());
    auto player = game::Player::player();
    ASSERT_TRUE(player);
    // Two players are muted and later just one is unmuted. The second shows that removing one
    // entry leaves the other in the saved list.
    player->mutePlayer(900002);
    player->mutePlayer(900003);
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    resetClient();
    ASSERT_NO_FATAL_FAILURE(start());
    // The restart replaces the client's player, so the pointer is fetched again after every
    // start().
    player = game::Player::player();
    EXPECT_TRUE(player->isPlayerMuted(900002)) << allLog();
    EXPECT_TRUE(player->isPlayerMuted(900003));
    player->unmutePlayer(900002);
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    resetClient();
    ASSERT_NO_FATAL_FAILURE(start());
    player = game::Player::player();
    EXPECT_FALSE(player->isPlayerMuted(900002)) << allLog();
    EXPECT_TRUE(player->isPlayerMuted(900003));
}

TEST_F(GlobalChatStandinTest, AReportIsStoredOnce) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(storePlayer(900002, "Kite"));
    ASSERT_NO_FATAL_FAILURE(storeLine(900002, "rude"));
    page();
    ASSERT_NO_FATAL_FAILURE(poll());
    const auto row = rowOf(900002, "rude");
    ASSERT_TRUE(row) << allLog();
    ASSERT_NO_FATAL_FAILURE(tapOptions(*row));
    const auto report = popupButton("ReportButtonMC");
    ASSERT_TRUE(report);
    ASSERT_EQ(press(*report), ButtonElement::PlayerPress::Pressed);
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
    // Comparing the whole column proves two things at once: there is one report, and the reporter
    // is this player.
    EXPECT_EQ(column("SELECT player_id FROM chat_reports"), std::vector<std::string>{std::to_string(self())});
    EXPECT_EQ(row->contentText()->getText(), managers::LocalizationManager::msg("report_message"));
    EXPECT_FALSE(row->optionsButton()->visible()) << "no second report from the row";
    // The popup offered again (another way in) keeps report greyed.
    page().chatLog()->showGlobalChatOptions(row->message(), row->optionsButton());
    HudManager::update();
    EXPECT_NE(press(*report), ButtonElement::PlayerPress::Pressed);
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
    // Read after the queue has drained, so a second report sent by the refused press would have
    // been counted by now.
    EXPECT_EQ(column("SELECT COUNT(*) FROM chat_reports"), std::vector<std::string>{"1"});
}

TEST_F(GlobalChatStandinTest, AModeratorsSilenceStopsTheAuthorsMessages) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(storePlayer(900002, "Kite"));
    {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        // Written while the client is already running, so the client does not know of the role
        // until it asks again below.
        database->query("INSERT INTO player_roles (player_id, role, changed) VALUES (?, 3, 0)", self()).run();
    }
    // The role as the client learns it from the server.
    game::Player::refreshAdminActions();
    TransactionManager::flush();
    // Waits until the client itself sees the role, because the silence button is expected on the
    // popup opened later for a moderator.
    ASSERT_TRUE(pumpUntil([] { return sentAndAnswered() && game::Player::player()->isMod(); })) << allLog();
    ASSERT_NO_FATAL_FAILURE(storeLine(900002, "spam"));
    page();
    ASSERT_NO_FATAL_FAILURE(poll());
    const auto row = rowOf(900002, "spam");
    ASSERT_TRUE(row) << allLog();
    ASSERT_NO_FATAL_FAILURE(tapOptions(*row));
    const auto silence = popupButton("SilenceButtonMC");
    ASSERT_TRUE(silence && silence->getDisplay()->visible());
    ASSERT_EQ(press(*silence), ButtonElement::PlayerPress::Pressed);
    // The silence button does not act by itself: it opens a confirmation, and accepting that sends
    // the request. The dialog manager keeps the dialog, so this plain pointer is used for the one
    // press and not kept after it.
    auto* confirmation = dynamic_cast<game::hud::dialog::ConfirmationDialog*>(managers::DialogManager::getActive());
    ASSERT_TRUE(confirmation && confirmation->acceptButton());
    ASSERT_EQ(press(*confirmation->acceptButton()), ButtonElement::PlayerPress::Pressed);
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
    // The silence is stored for the author, with the moderator's id as the one who gave it.
    EXPECT_EQ(column("SELECT by FROM chat_silences WHERE player_id = 900002"),
              std::vector<std::string>{std::to_string(self())});
    EXPECT_FALSE(row->optionsButton()->visible());

    // The author's next line does not reach the room.
    ASSERT_NO_FATAL_FAILURE(storeLine(900002, "more spam"));
    ASSERT_NO_FATAL_FAILURE(poll());
    EXPECT_FALSE(rowOf(900002, "more spam"));
}

} // namespace

#endif
