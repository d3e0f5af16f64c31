// The game-centre and Facebook managers against the stand-in server on
// loopback: associations and links are stored with the session that made
// them, and friends come back as game players.

#ifdef VEX_HAVE_STANDIN

#include "managers/ManagerTestSupport.h"
#include "managers/platform/PlatformManagerFakes.h"
#include "managers/StandinClientTest.h"

#include "engine/app/Globals.h"
#include "engine/util/Crc.h"
#include "formats/digest/MD5.h"
#include "managers/assets/LoadManager.h"
#include "managers/platform/FacebookManager.h"
#include "managers/platform/GameCenterManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/platform/SocialShareManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/lang/Num.h"
#include "rt/platform/FakeGameCenterExtension.h"
#include "rt/platform/FakeSocialShareExtension.h"
#include "standin/Database.h"
#include "standin/PlayerTable.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::PlatformManager;
using managers::TransactionManager;
using managers::ios::FacebookManager;
using managers::ios::GameCenterManager;
using managers::ios::SocialShareManager;

// Joins three parties: the real managers, a fake platform extension that a test installs and fires
// by hand, and a server whose tables can be read directly. The session is already started when a
// test body begins, so game::Globals::playerID and phpSessID can be compared with stored rows.
class SocialStandinTest : public vex::test::StandinClientTest {
protected:
    void SetUp() override {
        StandinClientTest::SetUp();
        managers::SessionServices::install(std::make_shared<vex::test::RecordingSessionServices>());
        // Kept as a member so that a test can check which calls the managers made on it, or that
        // they made none.
        gameServices = std::make_shared<vex::test::RecordingSocialGameServices>();
        managers::ios::SocialGameServices::install(gameServices);
        // A fatal assertion inside a helper returns from that helper alone; this wrapper stops
        // SetUp as well when the server does not start.
        ASSERT_NO_FATAL_FAILURE(startStandin());
        // From here on requests leave through the curl transport and reach the server over HTTP,
        // so this has to come before the session start below.
        rt::setHttpTransport(curl);
        game::Globals::loadSettings();
        game::Globals::s_BuildIdentifier = "1.0.0";
        game::Globals::s_Manufacturer = "Loopback";
        managers::TimeManager::init();
        TransactionManager::init();
        PlatformManager::init();
        // The session start is asynchronous. Waiting here means that the player exists on the
        // server before a test links an account to it.
        ASSERT_TRUE(pumpUntil([] { return PlatformManager::inited(); })) << allLog();
    }

    void TearDown() override {
        // The managers and extensions are process-wide, so state left here would leak into the
        // next test. The three social managers are reset while their extensions are still
        // installed, and before the session and transaction managers they send through.
        GameCenterManager::reset();
        FacebookManager::reset();
        SocialShareManager::reset();
        rt::GameCenterExtension::install(nullptr);
        rt::SocialShareExtension::install(nullptr);
        managers::ios::SocialGameServices::install(nullptr);
        PlatformManager::reset();
        TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LoadManager::reset();
        game::Globals::reset();
        StandinClientTest::TearDown();
    }

    // Another player, named, made directly in the server's tables.
    int64_t addPlayer(standin::Database& database, const std::string& uuid, const std::string& name) {
        // The record is created without a name, so the name is written by a second statement;
        // friends are later recognised by it.
        const standin::PlayerRecord player = standin::PlayerTable::create(database, uuid, 1, false, "en");
        database.query("UPDATE players SET name = ? WHERE id = ?", name, player.id).run();
        return player.id;
    }

    // Runs a query and returns the first column of its rows as text, in row order. Tests that need
    // several columns join them in SQL with ||. The list is empty when no row matches or the
    // database does not open.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> values;
        auto database = openDatabase();
        if (!database)
            return values;
        standin::Statement row = database->query(sql);
        while (row.step())
            values.push_back(row.columnText(0));
        return values;
    }

    std::shared_ptr<vex::test::RecordingSocialGameServices> gameServices;
};

TEST_F(SocialStandinTest, GameCentreAssociationIsSavedAndFriendsBecomePlayers) {
    auto extension = std::make_shared<rt::FakeGameCenterExtension>();
    extension->playerId = "G:own";
    rt::GameCenterExtension::install(extension);
    int64_t friendId = 0;
    {
        // The inner block lets go of the database handle before the client starts talking to the
        // server.
        auto database = openDatabase();
        ASSERT_TRUE(database);
        friendId = addPlayer(*database, "friend-uuid", "Bo");
        // Platform ids are stored as a CRC and an MD5 digest, not as plain text, so the friend's
        // row has to be seeded with both digests of "G:friend" for the lookup to find it.
        database
            ->query("INSERT INTO platform_ids (player_id, crc, md5, version, changed) VALUES (?, ?, ?, 1, 1)",
                    friendId, static_cast<int64_t>(engine::Crc::crc("G:friend")),
                    formats::digest::MD5::hash("G:friend"))
            .run();
    }

    GameCenterManager::onGameLoadComplete();
    // The event is delivered twice on purpose: the second arrives while the first is still being
    // handled and must not start another lookup. The count of getPlayerIdFromPlatformId calls
    // below has to stay at 1.
    extension->deliver(rt::GameCenterEvent::kAuthSucceeded);
    extension->deliver(rt::GameCenterEvent::kAuthSucceeded);
    // A fresh player whose account belongs to nobody: saved without asking.
    ASSERT_TRUE(exchangeUntil([this] { return hasLog("gamecenterId updated successfully"); })) << allLog();
    EXPECT_NE(game::Globals::s_GameCenterPlayerIdHashCrc, 0u);
    EXPECT_FALSE(GameCenterManager::isAuthSuccessInProgress());
    // An empty call list shows that the player was not asked to choose between accounts.
    EXPECT_TRUE(gameServices->calls.empty());
    const std::string playerId = rt::num::toString(game::Globals::playerID);
    EXPECT_EQ(column("SELECT crc || ' ' || md5 FROM platform_ids WHERE player_id = " + playerId),
              std::vector<std::string>{std::to_string(engine::Crc::crc("G:own")) + " " +
                                       formats::digest::MD5::hash("G:own")});
    // The change names the session that made it, by the digest of its id.
    EXPECT_EQ(column("SELECT service || ' ' || player_id || ' ' || php_sess_id FROM platform_id_changes"),
              std::vector<std::string>{"updatePlatformId " + playerId + " " +
                                       formats::digest::MD5::hash(game::Globals::phpSessID)});
    int asked = 0;
    for (const nlohmann::json& entry : serverLog())
        asked += entry["service"] == "getPlayerIdFromPlatformId" ? 1 : 0;
    EXPECT_EQ(asked, 1);

    // Three ids go in and one friend comes out: "G:friend" has the row seeded above, "G:nobody"
    // has none, and "G:own" was linked to this player a moment ago and is not listed as a friend.
    extension->deliver(rt::GameCenterEvent{
        std::string(rt::GameCenterEvent::kFriendsLoaded), {"G:friend", "G:nobody", "G:own"}, {}});
    // The list may be null until the answer arrives, so the pointer is tested before empty().
    ASSERT_TRUE(exchangeUntil([] {
        return GameCenterManager::s_PlayerFriends && !GameCenterManager::s_PlayerFriends->empty();
    })) << allLog();
    ASSERT_EQ(GameCenterManager::s_PlayerFriends->size(), 1u);
    EXPECT_EQ(GameCenterManager::s_PlayerFriends->front()->m_PlayerId, static_cast<double>(friendId));
    EXPECT_EQ(GameCenterManager::s_PlayerFriends->front()->m_PlayerName, "Bo");
    // The source tells where a friend came from: 1 here, 2 for the friends found through Facebook
    // in the next test.
    EXPECT_EQ(GameCenterManager::s_PlayerFriends->front()->m_FriendSource, 1u);
}

TEST_F(SocialStandinTest, FacebookLogInLinksAndLogOutUnlinks) {
    auto extension = std::make_shared<rt::FakeSocialShareExtension>();
    rt::SocialShareExtension::install(extension);
    {
        auto database = openDatabase();
        ASSERT_TRUE(database);
        const int64_t friendId = addPlayer(*database, "fb-friend-uuid", "Cy");
        database
            ->query("INSERT INTO facebook_ids (player_id, facebook_id, changed) VALUES (?, 'fb200', 1)",
                    friendId)
            .run();
    }
    SocialShareManager::onGameLoadComplete();
    FacebookManager::onGameLoadComplete();

    // The login is requested before the extension reports it. That marks the event as the player's
    // own log-in, which links the account, unlike the bare kLoggedIn event at the end of this
    // test.
    FacebookManager::loginToFacebook();
    extension->authenticated = true;
    extension->deliver(rt::SocialShareEvent::kLoggedIn);
    // The graph replies answer requests of the manager, so the test holds them back until the
    // profile has been asked for exactly once.
    ASSERT_TRUE(exchangeUntil([&extension] { return extension->count("requestMyFacebookProfile") == 1; }))
        << allLog();
    extension->deliverGraph("me", {{"fb100", "Ann"}});
    // "fb200" belongs to the player seeded above, while "fb999" matches no row and is dropped,
    // which leaves Cy as the friend.
    extension->deliverGraph("me/friends", {{"fb200", "Cy"}, {"fb999", "Nobody"}});
    // Two exchanges run here, the link update and the friend lookup. Both must be finished before
    // the row and the list are checked.
    ASSERT_TRUE(exchangeUntil([] {
        return !FacebookManager::isUpdateInFlight() && FacebookManager::s_PlayerFriends &&
               !FacebookManager::s_PlayerFriends->empty();
    })) << allLog();
    EXPECT_TRUE(FacebookManager::s_LoggedIn);
    EXPECT_EQ(FacebookManager::s_PlayerFriends->front()->m_PlayerName, "Cy");
    EXPECT_EQ(FacebookManager::s_PlayerFriends->front()->m_FriendSource, 2u);
    const std::string playerId = rt::num::toString(game::Globals::playerID);
    EXPECT_EQ(column("SELECT facebook_id FROM facebook_ids WHERE player_id = " + playerId),
              std::vector<std::string>{"fb100"});

    FacebookManager::logoutOfFacebook();
    // The row is deleted on the server, so the query has to wait until the unlink request has been
    // answered.
    ASSERT_TRUE(exchangeUntil([] { return !FacebookManager::isUpdateInFlight(); })) << allLog();
    EXPECT_TRUE(column("SELECT facebook_id FROM facebook_ids WHERE player_id = " + playerId).empty());
    const std::string session = formats::digest::MD5::hash(game::Globals::phpSessID);
    // Ordering by id gives the changes in the order they were made: the link first, then the
    // unlink, both under the digest of the same session id.
    EXPECT_EQ(column("SELECT service || ' ' || php_sess_id FROM platform_id_changes ORDER BY id"),
              (std::vector<std::string>{"addFacebookIdToPlayerId " + session,
                                        "removeFacebookIdFromPlayerId " + session}));

    // The server now holds no id: the next restored session does not link.
    game::Globals::m_FacebookId = "unanswered";
    // The marker assigned just above is replaced when the server's answer is taken in, which gives
    // the wait below something to watch for.
    extension->deliver(rt::SocialShareEvent::kLoggedIn);
    ASSERT_TRUE(exchangeUntil([] { return game::Globals::m_FacebookId != "unanswered"; })) << allLog();
    EXPECT_EQ(game::Globals::m_FacebookId, "");
    EXPECT_FALSE(FacebookManager::s_LoggedIn);
}

} // namespace

#endif
