// The chat window against the stand-in server on loopback: a room chosen in
// the open window is stored by the server, the window stays open with its
// wait until the reply, then shows that room's messages.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/hud/chat/GlobalChatPanel.h"
#include "game/hud/chat/GlobalChatScrollCollection.h"
#include "game/hud/chat/GlobalChatScrollItem.h"
#include "game/session/SocialBindings.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/SocialServices.h"
#include "managers/social/vo/GlobalChatMessageVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::ChatWindow;
using game::hud::HudManager;
using managers::GlobalChatManager;
using managers::TransactionManager;

// Builds the HUD by hand around a restarted client, so a test can drive the real chat window and
// read the result from both the screen and the server's database. A test calls start() first,
// since that sets the global stage and joins room 0, then stores its rows, then calls
// openWindow(); press() and shownLines() work on the window that openWindow() made.
class ChatWindowStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so it has to be
        // checked here before building on a half-made fixture.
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
        // This layer's sprite is kept because openWindow() hangs the window's host under it; the
        // other two layers need only exist by name.
        m_Display->addLayer(m_Hud, "hud");
        for (const char* name : {"dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Stage->addChild(m_Display);
        ChatWindow::reset();
    }
    void TearDown() override {
        // Runs a last HUD update while the host and window are still alive. The host is null when
        // a test stopped before openWindow(), hence the check, and it is cleaned up before the
        // references and the static HUD state go.
        HudManager::update();
        if (m_Host)
            m_Host->cleanup();
        m_Host.reset();
        m_Window.reset();
        ChatWindow::reset();
        managers::DialogManager::reset();
        HudManager::reset();
        engine::NativeDisplay::reset();
        m_Display.reset();
        m_Hud.reset();
        // The global holds a plain pointer taken from m_Stage, so it is cleared before the stage
        // is released and never points at a destroyed one.
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        GlobalChatManager::reset();
        managers::SocialServices::install(nullptr);
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
    }

    // The client started afresh, in English room 0 as the game load joins it.
    void start() {
        // An ASSERT here only leaves start(), so callers wrap the call in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        const auto player = startClient();
        ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        GlobalChatManager::reset();
        GlobalChatManager::init();
        GlobalChatManager::setChatLanguage("en");
        GlobalChatManager::setChatRoomNumber(0);
        TransactionManager::flush();
        ASSERT_TRUE(pumpUntil([] { return sentAndAnswered() && GlobalChatManager::hasChangedChatRoom(); }))
            << allLog();
        // The first wait ends when the room change has been taken up; this one lets any call
        // queued in the meantime go out and be answered, so the test starts with nothing pending.
        ASSERT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
    }
    void storePlayer(int64_t id, const std::string& name) {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        // The uuid is derived from the id, so id 900002 gets "uuid-900002" and different ids never
        // share one.
        database
            ->query("INSERT INTO players (id, uuid, name, created, last_active) VALUES (?, ?, ?, 0, 0)", id,
                    "uuid-" + std::to_string(id), name)
            .run();
    }
    // Another player's line in a room, as the server stores a send.
    void storeLine(const std::string& room, int64_t author, const std::string& content) {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        // The room key is the language followed by the room number, so "en2" is English room 2.
        // Type, empty author name and time are fixed, so lines differ only by room, author and
        // content.
        database
            ->query("INSERT INTO chat_messages (room, type, author_id, author_name, content, created) "
                    "VALUES (?, 1, ?, '', ?, 5)",
                    room, author, content)
            .run();
    }
    // Polling this also sends: each call flushes first, so work queued by an earlier reply goes
    // out too. It is static so that lambdas without a capture can use it.
    static bool sentAndAnswered() {
        TransactionManager::flush();
        return TransactionManager::isLastCallComplete() && TransactionManager::waitingBatchCount() == 0;
    }

    // The window under a host in the HUD layer, opened as the hosts open it
    // and slid to its end (a second a frame).
    ChatWindow& openWindow() {
        // The checks below are EXPECT_* because ASSERT_* needs a function returning void, and this
        // one returns the window.
        auto holder = rt::Sprite::create();
        holder->setName("chatHost");
        m_Hud->addChild(holder);
        auto art = art::ArtLibrary::create("ChatWindowDialogMC");
        EXPECT_TRUE(art);
        art->setName("chat");
        holder->addChild(art);
        m_Host = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
        m_Window = m_Host->getChildElement<ChatWindow>();
        EXPECT_TRUE(m_Window);
        m_Window->extend();
        // Bounded at three frames, so a slide that never ends cannot hang the test; the caller
        // then sees that slide() is not Open.
        for (int frame = 0; frame < 3 && m_Window->isSliding(); ++frame) {
            clock->advance(1000);
            m_Stage->runFrameEvents();
            HudManager::update();
        }
        TransactionManager::flush();
        EXPECT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
        HudManager::update();
        return *m_Window;
    }
    // Clears the click lock and moves the clock on a second before pressing. It neither flushes
    // nor pumps, so the caller can inspect the window before waiting for the reply.
    ButtonElement::PlayerPress press(ButtonElement& button) {
        ButtonElement::resetClickLock();
        clock->advance(1000);
        const auto pressed = button.pressAsPlayer();
        HudManager::update();
        return pressed;
    }
    // Rows without a message are skipped, so an empty result means no row carries a message, not
    // that there are no rows.
    std::vector<std::string> shownLines() {
        std::vector<std::string> lines;
        for (const auto& row : m_Window->globalChatPanel()->chatLog()->rows())
            if (row->message())
                lines.push_back(row->message()->m_OriginalContent);
        return lines;
    }

    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<rt::Sprite> m_Hud;
    // Both stay null until openWindow() sets them.
    std::shared_ptr<game::hud::HudElement> m_Host;
    std::shared_ptr<ChatWindow> m_Window;
};

// Each room holds one distinct line, so the final list tells which room is shown: "in zero" would
// mean the old one, "in two" the chosen one.
TEST_F(ChatWindowStandinTest, ARoomChosenInTheWindowIsStoredAndShownAfterItsReply) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(storePlayer(900002, "Kite"));
    ASSERT_NO_FATAL_FAILURE(storeLine("en0", 900002, "in zero"));
    ASSERT_NO_FATAL_FAILURE(storeLine("en2", 900002, "in two"));
    auto& chat = openWindow();
    ASSERT_EQ(chat.slide(), ChatWindow::Slide::Open) << allLog();
    // A new player has not finished the lessons that offer the global page: shown as for one who has.
    if (!chat.isActivePanel(ChatWindow::kChatPanelGlobal)) {
        // Changing the page may queue calls of its own, so they are settled before the room is
        // pressed and cannot be mistaken for its reply.
        chat.setActivePanel(ChatWindow::kChatPanelGlobal);
        chat.updateDisplay();
        TransactionManager::flush();
        ASSERT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
        HudManager::update();
    }
    ASSERT_TRUE(chat.isActivePanel(ChatWindow::kChatPanelGlobal));
    ASSERT_EQ(chat.roomCName(), "3");

    // Index 2 together with the language "en" set in start() gives the room "en2" that is looked
    // for in the database below.
    ASSERT_EQ(press(*chat.roomButton(2)), ButtonElement::PlayerPress::Pressed);
    // Until the reply: kept open with its wait, whatever retracts it.
    EXPECT_TRUE(ChatWindow::isKeptExtended());
    EXPECT_NE(HudManager::loadingSummary().find(std::string(ChatWindow::kLoadingKey)), std::string::npos);
    // While the window is kept extended, retract() must leave it Open. The same call at the end of
    // the test does start the slide, which shows that the reply released the hold.
    chat.retract();
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::Open);
    EXPECT_TRUE(shownLines().empty()) << "the old room's rows go at once";

    TransactionManager::flush();
    // Being answered is not enough here: the hold must also have dropped. The second wait settles
    // whatever was queued by then, before the update that refreshes the HUD.
    ASSERT_TRUE(pumpUntil([] { return sentAndAnswered() && !ChatWindow::isKeptExtended(); })) << allLog();
    ASSERT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
    HudManager::update();
    // The cast makes to_string() write a whole number, which the query text needs.
    const std::string playerId = std::to_string(static_cast<int64_t>(game::Globals::playerID));
    EXPECT_EQ(column("SELECT chat_language FROM players WHERE id = " + playerId), std::vector<std::string>{"en2"});
    EXPECT_EQ(HudManager::loadingSummary().find(std::string(ChatWindow::kLoadingKey)), std::string::npos);
    // Comparing the whole list also catches a leftover row from room 0 or the same message shown
    // twice.
    EXPECT_EQ(shownLines(), std::vector<std::string>{"in two"}) << allLog();
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::Open);
    chat.retract();
    // No frame has run since retract(), so the slide has begun but cannot have finished yet.
    EXPECT_EQ(chat.slide(), ChatWindow::Slide::SlidingOut);
}

} // namespace

#endif // VEX_HAVE_STANDIN
