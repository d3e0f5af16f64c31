/*
 * Checks how a game-centre sign-in is tied to a player, by driving the static manager with fake
 * platform events and hand-built server replies. A sign-in sends three forms of the platform id
 * (checksum, old checksum, MD5 digest); the reply is weighed against the association stored in
 * Globals and ends in an update, a new player, a switch of player, a question or nothing. Friends
 * take the same route as three parallel lists. Expected results are the transactions sent and the
 * recorded game calls. Both the manager and Globals keep static state, so the order of resets
 * matters.
 */
#include "managers/platform/GameCenterManager.h"

#include "managers/ManagerTestSupport.h"
#include "managers/platform/PlatformManagerFakes.h"

#include "engine/app/Globals.h"
#include "engine/util/Crc.h"
#include "formats/digest/MD5.h"
#include "managers/session/TransactionManager.h"
#include "rt/lang/Num.h"
#include "rt/platform/FakeGameCenterExtension.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::TransactionManager;
using managers::ios::GameCenterManager;

// The checksums and the digest in the fixture all derive from this one id, so a stored value
// matches or differs by construction.
constexpr const char* kGameCenterLoginId = "G:1001";

// Formats a checksum with the runtime's own number formatting, so expected lines agree with the
// text read back from the requests. A 32-bit checksum fits a double exactly.
std::string gameCenterText(double number) {
    return rt::num::toString(number);
}

// Installs a fresh platform fake and a fresh recorder for each test, and resets the static
// managers afterwards.
class GameCenterManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        // The device uuid's checksum is a parameter of the new-player and reassociation requests,
        // so it needs a known source.
        game::Globals::setUuid("device-uuid-1");
        TransactionManager::init();
        extension = std::make_shared<rt::FakeGameCenterExtension>();
        extension->playerId = kGameCenterLoginId;
        rt::GameCenterExtension::install(extension);
        gameServices = std::make_shared<vex::test::RecordingSocialGameServices>();
        managers::ios::SocialGameServices::install(gameServices);
    }
    void TearDown() override {
        GameCenterManager::reset();
        rt::GameCenterExtension::install(nullptr);
        managers::ios::SocialGameServices::install(nullptr);
        TransactionManager::reset();
        ManagerTest::TearDown();
    }

    std::vector<std::string> sent() { return vex::test::sentTransactions(*fake); }
    // The server's answer to the association request: one row, or none for playerId 0 without version.
    static rt::ArrayPtr answer(double playerId, int32_t version) {
        // The playerId doubles as the outcome: -1 means several players match, 0 means nobody
        // does, and a positive number is the player found.
        auto row = rt::Object::create();
        row->set("playerId", playerId);
        row->set("version", version);
        return vex::test::replyEntry(GameCenterManager::kServiceGetPlayerId, {rt::Array::of({row})});
    }

    // The checksum and the old checksum are kept side by side because the version in the server's
    // answer decides which one the stored value is compared with.
    const uint32_t loginCrc = engine::Crc::crc(kGameCenterLoginId);
    const uint32_t loginOldCrc = engine::Crc::oldCrc(kGameCenterLoginId);
    const std::string loginMd5 = formats::digest::MD5::hash(kGameCenterLoginId);
    std::shared_ptr<rt::FakeGameCenterExtension> extension;
    std::shared_ptr<vex::test::RecordingSocialGameServices> gameServices;
};

TEST_F(GameCenterManagerTest, SetUpSignsInAndWithoutTheServiceDoesNothing) {
    GameCenterManager::onGameLoadComplete();
    EXPECT_TRUE(GameCenterManager::s_CanViewGameCenter);
    // The order counts: availability is asked before banners are touched, and the sign-in starts
    // last.
    EXPECT_EQ(extension->calls,
              (std::vector<std::string>{"create", "isGameCenterAvailable", "areBannersAvailable",
                                        "showAchievementBanners true", "authenticateLocalUser"}));
    EXPECT_EQ(extension->listenerCount(), 14u);
    // A progress of 500 reaches the extension as 50, under the achievement name that mission 304
    // maps to.
    GameCenterManager::reportSkillPointProgress(GameCenterManager::achievementForMission(304), 500);
    EXPECT_EQ(extension->calls.back(), "reportAchievement DishItOut 50");

    // Two ways to lack the service: the extension is unsupported, or it is supported but reports
    // itself unavailable. Both must leave no listeners, and progress reports must be dropped.
    for (const bool isSupported : {false, true}) {
        // Needed because the manager was already set up with the first fake and would otherwise
        // keep that state.
        GameCenterManager::reset();
        auto missing = std::make_shared<rt::FakeGameCenterExtension>();
        missing->supported = isSupported;
        missing->available = false;
        rt::GameCenterExtension::install(missing);
        GameCenterManager::onGameLoadComplete();
        GameCenterManager::reportSkillPointProgress("DishItOut", 500);
        EXPECT_FALSE(GameCenterManager::s_CanViewGameCenter);
        EXPECT_EQ(missing->listenerCount(), 0u);
        EXPECT_EQ(missing->count("reportAchievement DishItOut 50"), 0);
    }
    // The Linux extension: not supported.
    rt::GameCenterExtension::install(nullptr);
    EXPECT_FALSE(rt::GameCenterExtension::shared().isSupported());
}

// Runs a full sign-in for each row of a decision table: what the server answers, crossed with what
// is stored on the device.
TEST_F(GameCenterManagerTest, TheAssociationTableRowByRow) {
    const std::string uuidCrc = gameCenterText(game::Globals::getUuidCrc());
    // The question that opens each sign-in. It appears first in each row, whatever the answer
    // later leads to.
    const std::string ask = "getPlayerIdFromPlatformId " + gameCenterText(loginCrc) + " " +
                            gameCenterText(loginOldCrc) + " " + loginMd5;
    // What Globals holds before the sign-in. DigestOnly sets the digest and leaves the checksum at
    // 0, which must not be mistaken for having nothing stored.
    enum class Stored { None, SameAccount, OtherAccount, DigestOnly };
    struct Row {
        const char* name;
        double serverPlayerId;
        Stored stored;
        std::vector<std::string> transactions;
        std::vector<std::string> gameCalls;
        // True in the rows where nothing follows the first request. Rows that send a second
        // transaction have finished with the sign-in by then.
        bool isStillProcessing;
    };
    // Read a row as stored state plus answer. With answer 0 and nothing stored, the device's
    // account is saved for the current player; with answer 0 and another account stored, a new
    // player is requested. With answer 77 and another account stored, the game switches to that
    // player; with nothing stored, the user is asked.
    const std::vector<Row> rows = {
        {"several players",
         -1,
         Stored::None,
         {ask},
         {"infoDialog GameCenter Problem / multiple_gamecenter_info"},
         true},
        {"nobody, none stored",
         0,
         Stored::None,
         {ask, "updatePlatformId 1 " + gameCenterText(loginCrc) + " " + loginMd5},
         {},
         false},
        {"nobody, another account stored",
         0,
         Stored::OtherAccount,
         {ask, "newPlayerId " + uuidCrc},
         {},
         false},
        {"nobody, only a digest stored", 0, Stored::DigestOnly, {ask}, {}, true},
        {"a player, the same account", 77, Stored::SameAccount, {ask}, {}, true},
        {"a player, another account",
         77,
         Stored::OtherAccount,
         {ask, "reassocGameCenterId 1 " + uuidCrc + " " + gameCenterText(loginCrc) + " " +
                   gameCenterText(loginOldCrc) + " " + loginMd5},
         {"resetLoadingProgress", "showLoadingScreen false", "updateHud"},
         false},
        {"a player, none stored",
         77,
         Stored::None,
         {ask},
         {"confirmation game_center_conflict / game_center_conflict_info"},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Some rows leave their sign-in in progress. Without this reset the next row's sign-in
        // would be ignored and its question never sent.
        GameCenterManager::reset();
        TransactionManager::reset();
        TransactionManager::init();
        // The transport keeps past requests and sent() lists them all, so the previous row's lines
        // have to go.
        fake->clearRequests();
        gameServices->calls.clear();
        // 12345 merely has to differ from loginCrc. None and DigestOnly both get 0 here and are
        // told apart by the digest.
        game::Globals::s_GameCenterPlayerIdHashCrc = row.stored == Stored::SameAccount    ? loginCrc
                                                     : row.stored == Stored::OtherAccount ? 12345u
                                                                                          : 0u;
        game::Globals::s_GameCenterPlayerIdHashMd5 =
            row.stored == Stored::SameAccount || row.stored == Stored::DigestOnly ? loginMd5 : "";
        // Replaces the empty digest set just above, so that for another account both the checksum
        // and the digest differ.
        if (row.stored == Stored::OtherAccount)
            game::Globals::s_GameCenterPlayerIdHashMd5 = "0123456789abcdef0123456789abcdef";

        GameCenterManager::onGameLoadComplete();
        extension->deliver(rt::GameCenterEvent::kAuthSucceeded);
        GameCenterManager::onGetPlayerIdFromGameCenterId(answer(row.serverPlayerId, 1));

        EXPECT_EQ(sent(), row.transactions);
        EXPECT_EQ(gameServices->calls, row.gameCalls);
        EXPECT_EQ(GameCenterManager::isAuthSuccessInProgress(), row.isStillProcessing);
        if (row.stored == Stored::None && row.serverPlayerId == 0) {
            // Saved silently: the association is the player's from now on.
            EXPECT_EQ(game::Globals::s_GameCenterPlayerIdHashCrc, loginCrc);
            EXPECT_EQ(game::Globals::s_GameCenterPlayerIdHashMd5, loginMd5);
        }
    }
}

// The first sign-in raises the question and is declined. The second gets the same answer from the
// server but must pass without a second dialog.
TEST_F(GameCenterManagerTest, TheConflictQuestionIsAskedOncePerProcess) {
    GameCenterManager::onGameLoadComplete();
    for (int signIn = 0; signIn < 2; ++signIn) {
        extension->deliver(rt::GameCenterEvent::kAuthSucceeded);
        GameCenterManager::onGetPlayerIdFromGameCenterId(answer(77, 1));
        // In the second round this is still the first round's callback, as the recorder keeps it
        // and no new question replaces it.
        ASSERT_TRUE(gameServices->pendingDialog);
        // Declined: the sign-in is over and a later one is processed again.
        gameServices->pendingDialog(0);
    }
    EXPECT_EQ(gameServices->calls,
              std::vector<std::string>{"confirmation game_center_conflict / game_center_conflict_info"});
    EXPECT_TRUE(GameCenterManager::hasPromptedConflict());
}

TEST_F(GameCenterManagerTest, AnOldVersionAnswerIsComparedWithTheOldChecksum) {
    // Only the old checksum is stored. The version 0 answer below selects it for the comparison;
    // compared with the new checksum, the account would look like a different one.
    game::Globals::s_GameCenterPlayerIdHashCrc = loginOldCrc;
    GameCenterManager::onGameLoadComplete();
    extension->deliver(rt::GameCenterEvent::kAuthSucceeded);
    GameCenterManager::onGetPlayerIdFromGameCenterId(answer(77, 0));
    // The same account: no switch, no question.
    EXPECT_TRUE(gameServices->calls.empty());
    // Just the association request. A switch of player would have added a second transaction.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(GameCenterManagerTest, ASecondSignInWhileTheFirstIsProcessedSendsOneRequest) {
    // A stored association without its digest also gets the digest once.
    game::Globals::s_GameCenterPlayerIdHashCrc = loginCrc;
    GameCenterManager::onGameLoadComplete();
    extension->deliver(rt::GameCenterEvent::kAuthSucceeded);
    // Arrives before the first question is answered, so it must send nothing and must not load the
    // friends again.
    extension->deliver(rt::GameCenterEvent::kAuthSucceeded);
    // The missing digest is supplied first, then the association is asked about.
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"updatePlatformId " + gameCenterText(loginCrc) + " " + loginMd5,
                                        "getPlayerIdFromPlatformId " + gameCenterText(loginCrc) + " " +
                                            gameCenterText(loginOldCrc) + " " + loginMd5}));
    EXPECT_EQ(extension->count("loadFriends"), 1);
}

TEST_F(GameCenterManagerTest, FriendsAreSentAsThreeListsInOrderAndComeBackFlagged) {
    GameCenterManager::onGameLoadComplete();
    const std::vector<std::string> ids{"G:1", "G:2", "G:3"};
    extension->deliver(rt::GameCenterEvent{std::string(rt::GameCenterEvent::kFriendsLoaded), ids, {}});
    // Builds the expected lists in the order of ids, because position ties them together: entry n
    // of each list describes the same friend.
    std::string checksums, oldChecksums, digests;
    for (const std::string& id : ids) {
        checksums += (checksums.empty() ? "" : ",") + gameCenterText(engine::Crc::crc(id));
        oldChecksums += (oldChecksums.empty() ? "" : ",") + gameCenterText(engine::Crc::oldCrc(id));
        digests += (digests.empty() ? "" : ",") + formats::digest::MD5::hash(id);
    }
    EXPECT_EQ(sent(), std::vector<std::string>{"getFriendDataFromPlatformId [" + checksums + "] [" +
                                               oldChecksums + "] [" + digests + "]"});
    // Sending the request already puts an empty list in place; the reply below fills it. An empty
    // list is therefore distinct from none at all.
    ASSERT_TRUE(GameCenterManager::s_PlayerFriends);
    EXPECT_TRUE(GameCenterManager::s_PlayerFriends->empty());

    auto row = rt::Object::create();
    row->set("playerId", 42);
    row->set("playerName", "Ann");
    GameCenterManager::onGetPlayerInfosFromPlayerIdHash(
        vex::test::replyEntry(GameCenterManager::kServiceFriendData, {rt::Array::of({row})}));
    ASSERT_TRUE(GameCenterManager::s_PlayerFriends);
    ASSERT_EQ(GameCenterManager::s_PlayerFriends->size(), 1u);
    EXPECT_EQ(GameCenterManager::s_PlayerFriends->front()->m_PlayerId, 42);
    EXPECT_EQ(GameCenterManager::s_PlayerFriends->front()->m_FriendSource, 1u);

    // A reply with a null payload removes the list instead of leaving the earlier friend visible.
    GameCenterManager::onGetPlayerInfosFromPlayerIdHash(
        vex::test::replyEntry(GameCenterManager::kServiceFriendData, {rt::Value::null()}));
    EXPECT_FALSE(GameCenterManager::s_PlayerFriends);

    // One row far out: only the rows present are walked, not the gap before it.
    auto sparse = rt::Array::create();
    // The index still fits 32 bits, but it makes the array about four billion entries long, so a
    // loop over its length would practically never end.
    sparse->setAt(4000000000u, rt::Value(row));
    GameCenterManager::onGetPlayerInfosFromPlayerIdHash(
        vex::test::replyEntry(GameCenterManager::kServiceFriendData, {rt::Value(sparse)}));
    ASSERT_TRUE(GameCenterManager::s_PlayerFriends);
    ASSERT_EQ(GameCenterManager::s_PlayerFriends->size(), 1u);
    EXPECT_EQ(GameCenterManager::s_PlayerFriends->front()->m_PlayerName, "Ann");
    // The friends' game-centre ids are cut short in the log.
    EXPECT_FALSE(hasLog("G:1, G:2"));
}

TEST_F(GameCenterManagerTest, AReassociationReloadsOnlyOnAWellFormedReply) {
    // An entry without the expected reply fields is logged and ignored. Reloading on it would
    // restart the game although no switch was confirmed.
    GameCenterManager::onReassocByGameCenterId(rt::Array::of({rt::Value(rt::Object::create())}));
    EXPECT_TRUE(gameServices->calls.empty());
    EXPECT_TRUE(hasLog("Bad data received from onReassoc."));
    GameCenterManager::onReassocByGameCenterId(
        vex::test::replyEntry(GameCenterManager::kServiceReassoc, {rt::Value(true)}));
    EXPECT_EQ(gameServices->calls, std::vector<std::string>{"forceReload"});
}

} // namespace
