// A reported chat message against the stand-in server on loopback, through
// the real transaction queue: each report is answered, and the server keeps
// one report per player and message however often it is sent.

#ifdef VEX_HAVE_STANDIN

#include "engine/DDLRegistry.h"
#include "game/Globals.h"
#include "game/Player.h"
#include "game/PlayerServices.h"
#include "game/managers/ManagerTestSupport.h"
#include "game/managers/StandinClientTest.h"
#include "generated/io2/Io2Global.h"
#include "managers/LoadManager.h"
#include "managers/PlatformManager.h"
#include "managers/TimeManager.h"
#include "managers/TransactionManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "standin/Database.h"
#include "standin/Statement.h"
#include "support/FakePlayerServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::Player;
using managers::TransactionManager;

// Gives each test a signed-in session and a main player. Nearly everything it sets up is static,
// so whatever SetUp starts must be undone in TearDown or it would reach the next test.
class PlayerSocialStandinTest : public vex::test::StandinClientTest {
protected:
    void SetUp() override {
        StandinClientTest::SetUp();
        managers::SessionServices::install(std::make_shared<vex::test::RecordingSessionServices>());
        // A fatal failure inside a called function only leaves that function. The wrapper makes
        // SetUp stop here too, instead of going on without a server.
        ASSERT_NO_FATAL_FAILURE(startStandin());
        rt::setHttpTransport(curl);
        game::Globals::loadSettings();
        game::Globals::s_BuildIdentifier = "1.0.0";
        game::Globals::s_Manufacturer = "Loopback";
        managers::TimeManager::init();
        TransactionManager::init();
        managers::PlatformManager::init();
        // Sign-in finishes through the pumped exchange, not inside init, so the player must not be
        // made before this wait succeeds.
        ASSERT_TRUE(pumpUntil([] { return managers::PlatformManager::inited(); })) << allLog();

        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        Player::reset();
        services = std::make_shared<vex::test::FakePlayerServices>();
        // install hands back the services that were in place; they are kept so that TearDown can
        // put them back.
        previousServices = game::PlayerServices::install(services);
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        main = Player::create(rt::Value(options));
        Player::setPlayer(main);
    }

    void TearDown() override {
        // The fixture's own reference goes first, then the static player state, and only then the
        // services and managers a player works with. The base class tears down last.
        main.reset();
        Player::reset();
        game::PlayerServices::install(std::move(previousServices));
        engine::DDLRegistry::reset();
        managers::PlatformManager::reset();
        TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LoadManager::reset();
        game::Globals::reset();
        StandinClientTest::TearDown();
    }

    // Reads the first column of each row as text, through a database handle of its own. If the
    // file can't be opened the list is empty, so a comparison with expected rows fails instead of
    // crashing.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> values;
        std::string error;
        auto database = standin::Database::open(serverFolder.file("standin.db"), &error);
        if (!database)
            return values;
        standin::Statement row = database->query(sql);
        while (row.step())
            values.push_back(row.columnText(0));
        return values;
    }

    std::shared_ptr<vex::test::FakePlayerServices> services;
    std::shared_ptr<game::PlayerServices> previousServices;
    Player::PlayerPtr main;
};

// Sends the same message id twice and checks both sides: what the client is told and what the
// table holds.
TEST_F(PlayerSocialStandinTest, AReportIsStoredOnce) {
    std::vector<bool> answers;
    // The success flag is element 1 of the reply. A null reply or one with fewer than two elements
    // counts as false, and the length is checked before the element is read.
    const auto onReply = [&answers](const rt::ArrayPtr& reply) {
        answers.push_back(reply && reply->length() > 1 && reply->at(1).toBoolean());
    };
    main->reportGlobalChatMessage(77, onReply);
    // Queued before the pump below has run, so the repeat doesn't depend on an answer to the first
    // report.
    main->reportGlobalChatMessage(77, onReply);
    // Each pass flushes the queue again, so a call still waiting goes out on a later pass. The
    // wait ends at two answers, one per report.
    ASSERT_TRUE(pumpUntil([&answers] {
        TransactionManager::flush();
        return answers.size() == 2;
    })) << allLog();
    // The repeat is answered with true as well, so a caller can't tell from the reply that the
    // message was already reported.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_FALSE(main->canReportGlobalChatMessage(77));
    const std::string playerId = rt::num::toString(game::Globals::playerID);
    // A second stored report would give two entries of "77" and fail the comparison.
    EXPECT_EQ(column("SELECT message_id FROM chat_reports WHERE player_id = " + playerId),
              std::vector<std::string>{"77"});
}

} // namespace

#endif
