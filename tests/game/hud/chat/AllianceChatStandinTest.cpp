// The alliance chat page against the stand-in server on loopback: a line
// sent from the page comes back in the poll under the sender's name, another
// player's join request shows as a row the leader accepts in place, and a
// battle shared through the dialog comes back as a replay row.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/AllianceChatPanel.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/hud/chat/ChatScrollCollection.h"
#include "game/hud/chat/ChatScrollItem.h"
#include "game/hud/chat/ShareReplayMessageDialog.h"
#include "game/hud/common/HudText.h"
#include "game/session/AllianceBindings.h"
#include "game/session/AllianceMessageBindings.h"
#include "managers/alliance/AllianceChatServices.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::AllianceChatPanel;
using game::hud::ButtonElement;
using game::hud::ChatScrollItem;
using game::hud::HudManager;
using managers::AllianceManager;
using managers::TransactionManager;
using managers::vo::AllianceMessageVO;

// Runs the chat page's client code against a local server and checks both ends: rows in the
// server's database and rows on the page. A test calls start(), then storeAlliance(), then page(),
// and poll() whenever it needs the server's messages. Calls are queued first and leave on a flush,
// so each step is followed by a wait until the last one is answered. The stage and display belong
// to the fixture and stay the same across a client start, while rows written straight into the
// database reach the client only through a refresh or a poll.
class AllianceChatStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be checked here before anything is built on it.
        if (HasFatalFailure())
            return;
        // The library is emptied first, so the page is built from the bundled art loaded on the
        // next line.
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        game::hud::HudServices::install(nullptr);
        game::installAllianceBindings();
        game::installAllianceMessageBindings();
        game::hud::HudVariableManager::init();
        // The message cache in its first state, as the game's start leaves it.
        AllianceManager::reset();
        m_Stage = rt::NativeStage::create(1024, 768);
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        m_Hud = rt::Sprite::create();
        m_Display->addLayer(m_Hud, "hud");
        for (const char* name : {"dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Stage->addChild(m_Display);
    }
    void TearDown() override {
        // Pending HUD work runs while the page, display and stage still exist; after that the page
        // is cleaned up before the things it stands on are released.
        HudManager::update();
        if (m_Page)
            m_Page->cleanup();
        m_Page.reset();
        managers::DialogManager::reset();
        HudManager::reset();
        engine::NativeDisplay::reset();
        m_Display.reset();
        m_Hud.reset();
        // The global holds a raw pointer to the stage that m_Stage owns, so it is cleared before
        // m_Stage lets go; otherwise it would dangle.
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        managers::AllianceChatServices::install(nullptr);
        managers::AllianceServices::install(nullptr);
        AllianceManager::reset();
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
    }

    // Widened to 64 bits, the type in which the tests pass ids to the database.
    int64_t self() const { return static_cast<int64_t>(game::Globals::playerID); }

    // The client started afresh on the stage the test keeps (a start forgets its globals).
    void start() {
        // The player must be loaded before anything else, since self() and the rows keyed by it
        // depend on the player's id. The stage pointer and scale are set after the start because
        // the start clears them.
        const auto player = startClient();
        ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
        game::Globals::nativeStage = m_Stage.get();
        // The same size as the stage made in SetUp.
        game::Globals::setGlobalStageScale(1024, 768);
    }

    // The player leads alliance 57 with the cadet 900002, as the server keeps them.
    void storeAlliance() {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database->query("INSERT INTO alliances (id, name, name_key) VALUES (57, 'Night Owls', 'night owls')").run();
        // Rank 0 is the leader's and rank 4 the cadet's; the join request test later expects an
        // accepted requester to reach that same 4.
        for (const auto& [id, rank] : std::vector<std::pair<int64_t, int64_t>>{{self(), 0}, {900002, 4}})
            database->query("INSERT INTO alliance_members (player_id, alliance_id, rank) VALUES (?, 57, ?)", id, rank)
                .run();
        storePlayer(900002, "Kite");
        // The client knows nothing of the inserted rows until it fetches its alliance again. The
        // wait ends once the player is found among the alliance's members.
        AllianceManager::refreshPlayerAlliance();
        ASSERT_TRUE(pumpUntil([this] { return AllianceManager::getPlayerAllianceMember(self()) != nullptr; }))
            << allLog();
        // The alliance's welcome, read and gone.
        managers::DialogManager::reset();
        HudManager::update();
    }
    void storePlayer(int64_t id, const std::string& name) {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        // The uuid is built from the id, for example "uuid-900002", so players with different ids
        // get different ones.
        database
            ->query("INSERT INTO players (id, uuid, name, created, last_active) VALUES (?, ?, ?, 0, 0)", id,
                    "uuid-" + std::to_string(id), name)
            .run();
    }

    // The page as the chat window builds it, enabled.
    AllianceChatPanel& page() {
        // Built on the first call and returned unchanged by later ones, so a test and poll() work
        // on the same page.
        if (!m_Page) {
            auto holder = rt::Sprite::create();
            m_Hud->addChild(holder);
            auto art = art::ArtLibrary::create("AllianceChatPanelMC");
            EXPECT_TRUE(art);
            art->setName("chatPage");
            holder->addChild(art);
            m_Page = game::hud::HudElement::create<AllianceChatPanel>(art, nullptr);
            HudManager::update();
            m_Page->enable();
            HudManager::update();
        }
        return *m_Page;
    }

    // The poll the page's minute timer makes, answered.
    void poll() {
        // getMessages() is flushed at once so that the request does not sit in a waiting batch.
        // The page is refreshed only after the reply is in, and page() builds it if the test has
        // not done so yet.
        AllianceManager::getMessages();
        TransactionManager::flush();
        ASSERT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
        page().updateDisplay();
        HudManager::update();
    }
    // Meant to be called repeatedly by pumpUntil(). Each check flushes again, so calls queued by
    // an earlier answer go out too; it is done when the last call is complete and no batch is
    // waiting.
    static bool sentAndAnswered() {
        TransactionManager::flush();
        return TransactionManager::isLastCallComplete() && TransactionManager::waitingBatchCount() == 0;
    }

    // The newest row of that type, once its author's summary is in.
    std::shared_ptr<ChatScrollItem> rowOfType(int32_t type) {
        // Picks the highest message id among the rows of that type, so ids 3 and 8 give the row of
        // 8, and returns null when there is none. It does not look at the author's name; a caller
        // that needs the name waits for it.
        std::shared_ptr<ChatScrollItem> found;
        for (const auto& row : page().chatLog()->rows())
            if (row->message() && row->message()->m_Type == type &&
                (!found || row->message()->m_Id > found->message()->m_Id))
                found = row;
        return found;
    }

    // A tap at the button's middle, as the player taps it (a second after
    // anything else, past the buttons' shared press lock).
    ButtonElement::PlayerPress press(ButtonElement& button) {
        ButtonElement::resetClickLock();
        clock->advance(1000);
        return button.pressAsPlayer();
    }

    // Gives one string per matching row, so a member of rank 4 reads as {"4"} and a player without
    // a membership row as an empty list.
    std::vector<std::string> rankOf(int64_t id) {
        return column("SELECT rank FROM alliance_members WHERE player_id = " + std::to_string(id));
    }

    // Owns the stage; start() hands its raw pointer to the globals.
    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<rt::Sprite> m_Hud;
    std::shared_ptr<AllianceChatPanel> m_Page;
};

TEST_F(AllianceChatStandinTest, ALineSentFromThePageComesBackInThePollUnderTheSendersName) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The leader named as the server keeps the name.
    {
        // The block ends the database handle's scope as soon as the name is written.
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database->query("UPDATE players SET name = 'Zo' WHERE id = ?", self()).run();
    }
    // The client's copy of the name is set to match the database, so the name is the same on both
    // sides.
    game::Globals::playerName = "Zo";
    ASSERT_NO_FATAL_FAILURE(storeAlliance());

    auto& chat = page();
    ASSERT_TRUE(chat.inputText() && chat.sendButton());
    chat.inputText()->textField()->typeText("hello");
    ASSERT_EQ(press(*chat.sendButton()), ButtonElement::PlayerPress::Pressed);
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
    // The stored row is checked before any poll, which separates a failed send from a failed read.
    // Type 1 is the chat type.
    EXPECT_EQ(column("SELECT content FROM alliance_messages WHERE type = 1 AND author_id = " +
                     std::to_string(self())),
              std::vector<std::string>{"hello"});

    ASSERT_NO_FATAL_FAILURE(poll());
    // The message and its author's summary can arrive at different times, so the wait is for a
    // non-empty name and not just for the row. Updating the HUD inside the wait lets the page take
    // in what has arrived.
    ASSERT_TRUE(pumpUntil([this] {
        HudManager::update();
        const auto row = rowOfType(AllianceMessageVO::kMessageTypeChat);
        return row && !row->message()->authorName().empty();
    })) << allLog();
    const auto row = rowOfType(AllianceMessageVO::kMessageTypeChat);
    EXPECT_EQ(row->message()->content(), "hello");
    EXPECT_EQ(row->message()->authorName(), "Zo");
}

// The request has two parts on the server: a membership row of rank 7 for the requester, and a
// message of type 4 that the page shows as a row. Accepting must turn the rank into 4 and take the
// buttons away.
TEST_F(AllianceChatStandinTest, AnotherPlayersJoinRequestIsAcceptedInItsRow) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(storeAlliance());
    ASSERT_NO_FATAL_FAILURE(storePlayer(900004, "Wren"));
    // The second player's request as the server records it.
    {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database->query("INSERT INTO alliance_members (player_id, alliance_id, rank) VALUES (900004, 57, 7)").run();
        database
            ->query("INSERT INTO alliance_messages (alliance_id, type, author_id, content, loc_params, created) "
                    "VALUES (57, 4, 900004, 'alliance_notice_join_request', 'Wren|let me in', 1)")
            .run();
    }
    // The leader sees the requester among the members once the alliance is fetched again.
    AllianceManager::refreshPlayerAlliance();
    // The requester has to be in the client's member list before the row is pressed.
    ASSERT_TRUE(pumpUntil([] { return AllianceManager::getPlayerAllianceMember(900004) != nullptr; })) << allLog();

    page();
    ASSERT_NO_FATAL_FAILURE(poll());
    const auto row = rowOfType(AllianceMessageVO::kMessageTypeJoinRequest);
    ASSERT_TRUE(row) << allLog();
    // Brings the row's buttons up to date before their visibility is read.
    row->updateDisplay();
    HudManager::update();
    ASSERT_TRUE(row->acceptButton() && row->acceptButton()->getDisplay()->visible());
    ASSERT_EQ(press(*row->acceptButton()), ButtonElement::PlayerPress::Pressed);
    TransactionManager::flush();
    // Waits for the client to fall quiet and for the database to show 4 in place of 7, so a reply
    // without the rank change does not pass.
    ASSERT_TRUE(pumpUntil([this] { return sentAndAnswered() && rankOf(900004) == std::vector<std::string>{"4"}; }))
        << allLog();
    HudManager::update();
    EXPECT_TRUE(row->responseSubmitted());
    EXPECT_FALSE(row->acceptButton()->getDisplay()->visible());
}

// The battle exists twice: as row 31 in the server's database and as a record built by hand with
// the same id for the dialog. The two ids must agree, since the server is asked to share the
// battle by that number.
TEST_F(AllianceChatStandinTest, ABattleSharedThroughTheDialogComesBackAsAReplayRow) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(storeAlliance());
    // The player's attack on player 77, as the server keeps it.
    {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        database
            ->query("INSERT INTO battles (id, type, attacker_id, attacker_medals, defender_id, defender_medals, "
                    "battle_time, star_rating, lunar_stolen, record, finalized) "
                    "VALUES (31, 1, ?, 12, 77, 9, 5, 2, 100, 'r', 1)",
                    self())
            .run();
    }

    page();
    auto record = std::make_shared<managers::vo::BattleLogRecordVO>();
    record->m_Id = 31;
    // The record keeps 32-bit ids, so the wider id from self() is narrowed.
    record->m_AttackerId = static_cast<int32_t>(self());
    record->m_DefenderId = 77;
    // The dialog's callback writes here by reference, so the list is declared before the dialog.
    std::vector<int32_t> answers;
    const auto dialog = game::hud::HudCreationManager::shareReplayMessageDialog(
        game::hud::BattleLogRecordBinding::of(record),
        [&answers](const std::vector<rt::Value>& arguments) { answers.push_back(arguments.at(0).toInt32()); });
    HudManager::update();
    ASSERT_TRUE(dialog && dialog->input() && dialog->acceptButton());
    dialog->input()->textField()->typeText("gg");
    ASSERT_EQ(press(*dialog->acceptButton()), ButtonElement::PlayerPress::Pressed);
    HudManager::update();
    // One answer of 1 means the dialog reported the battle as shared, exactly once.
    EXPECT_EQ(answers, std::vector<int32_t>{1});
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return sentAndAnswered(); })) << allLog();
    // The player is the attacker, so the opponent stored with the replay is the defender, 77.
    EXPECT_EQ(column("SELECT params FROM alliance_messages WHERE type = 7"),
              std::vector<std::string>{R"({"replay":31,"opponent":77})"});

    ASSERT_NO_FATAL_FAILURE(poll());
    const auto row = rowOfType(AllianceMessageVO::kMessageTypeReplay);
    ASSERT_TRUE(row) << allLog();
    EXPECT_EQ(row->message()->content(), "gg");
    EXPECT_TRUE(row->replayShare());
}

} // namespace

#endif
