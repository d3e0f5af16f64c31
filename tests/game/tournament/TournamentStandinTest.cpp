// A tournament attack charged against the stand-in server on loopback, its
// reply lost after the server spent the attack: the client's own re-send of
// the batch carries the same request id, is answered with the first charge,
// and one attack of the attacker and one token of the enemy are spent.

#ifdef VEX_HAVE_STANDIN

#include "managers/ManagerTestSupport.h"
#include "managers/StandinClientTest.h"

#include "engine/app/Globals.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/assets/LoadManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"
#include "standin/Database.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::MPTournamentManager;
using managers::PlatformManager;
using managers::TimeManager;
using managers::TransactionManager;

// The client's managers and globals are static, so one player is signed in at a time and signIn
// switches between them. The helpers drive the client's queue and let a test check the outcome
// twice, in the replies and in the server's own database.
class TournamentStandin : public vex::test::StandinClientTest {
protected:
    void SetUp() override {
        StandinClientTest::SetUp();
        managers::SessionServices::install(std::make_shared<vex::test::RecordingSessionServices>());
        ASSERT_NO_FATAL_FAILURE(startStandin());
        rt::setHttpTransport(curl);
        game::Globals::loadSettings();
        game::Globals::s_BuildIdentifier = "1.0.0";
        game::Globals::s_Manufacturer = "Loopback";
        TimeManager::init();
        TransactionManager::init();
    }
    void TearDown() override {
        MPTournamentManager::reset();
        PlatformManager::reset();
        TransactionManager::reset();
        TimeManager::reset();
        managers::LoadManager::reset();
        game::Globals::reset();
        StandinClientTest::TearDown();
    }

    // Signs in the player whose device folder this is (a new one: a new player).
    double signIn(vex::test::TempDir& device) {
        // The old session has to be gone before init: session id, key and player id are cleared
        // and the storage folder is switched first. With playerID at -1 beforehand, a sign-in that
        // never finishes cannot pass for the previous player's.
        PlatformManager::reset();
        game::Globals::phpSessID.clear();
        game::Globals::setSessionKey("");
        game::Globals::playerID = -1;
        rt::Config::instance().set("storageDir", device.path().string());
        PlatformManager::init();
        EXPECT_TRUE(pumpUntil([] { return PlatformManager::inited(); })) << allLog();
        return game::Globals::playerID;
    }
    // One transaction of the signed-in player, answered.
    rt::Value ask(std::string_view service, std::vector<rt::Value> params) {
        // Turns the queued call into a plain one: the callback fills the two locals and the
        // exchange loop runs until answered is set. The result sits at index 1 of the reply entry;
        // a missing or shorter entry gives null.
        rt::Value result;
        bool answered = false;
        TransactionManager::queueList(
            service,
            [&result, &answered](const rt::ArrayPtr& entry) {
                result = entry && entry->length() > 1 ? entry->at(1) : rt::Value::null();
                answered = true;
            },
            std::move(params));
        EXPECT_TRUE(exchangeUntil([&answered] { return answered; })) << allLog();
        return result;
    }
    void advanceServerClock(int64_t seconds) {
        auto result = hooks().Post("/__standin/clock", "{\"advance\": " + std::to_string(seconds) + "}",
                                   "application/json");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
    }
    // Pumps, and after a lost reply lets the cool-down pass, so that the
    // client's own re-send of the batch in flight goes out.
    bool resendUntil(const std::function<bool()>& isDone) {
        return pumpUntil([this, &isDone] {
            // Moves the test clock by the whole cool-down instead of waiting for it, and does so
            // before flush, so that the cool-down no longer holds the batch back.
            if (TransactionManager::isLastCallComplete())
                clock->advance(TransactionManager::kErrorCooldownMilliseconds);
            TransactionManager::flush();
            return isDone();
        });
    }
    // The request id of each "tournamentChargeAttack" the server was handed.
    std::vector<std::string> chargeIds() {
        // The id is the third parameter of the call. An entry without one is kept as an empty
        // string, so the size of the list is still the number of charges that reached the server.
        std::vector<std::string> ids;
        for (const auto& entry : serverLog()) {
            if (entry.value("service", "") != "tournamentChargeAttack")
                continue;
            const auto& params = entry["params"];
            ids.push_back(params.is_array() && params.size() > 2 && params[2].is_string()
                              ? params[2].get<std::string>()
                              : std::string());
        }
        return ids;
    }
    int64_t count(const std::string& sql) {
        // Reads the first column of the first row; -1 means no row at all, which keeps a missing
        // player or pool apart from a real 0. The database handle is declared before the statement
        // and so outlives it.
        auto database = openDatabase();
        standin::Statement row = database->query(sql);
        return row.step() ? row.columnInt(0) : -1;
    }

    vex::test::TempDir deviceA;
    vex::test::TempDir deviceB;
};

TEST_F(TournamentStandin, AChargeWhoseReplyIsLostSpendsOneAttackAfterTheResend) {
    // The enemy signs in first and the attacker last, because the charge is made for whoever is
    // signed in at that moment.
    const double enemy = signIn(deviceB);
    ASSERT_GT(enemy, 0);
    const int64_t now = static_cast<int64_t>(TimeManager::getServerTime());
    std::ostringstream out;
    std::ostringstream errors;
    // Times are offsets in seconds from now: registration opened 10 ago, the start is in 100 and
    // the finish in 1000. Both players can register at once, and the later advance of 100 brings
    // the server to the start.
    ASSERT_EQ(standin::runAdminCommand({"add-tournament", "--db=" + serverFolder.file("standin.db").string(),
                                        "--rarity", "rare", "--register", std::to_string(now - 10), "--start",
                                        std::to_string(now + 100), "--finish", std::to_string(now + 1000)},
                                       out, errors, now),
              0)
        << errors.str();
    const rt::Value event = rt::Value(1);
    EXPECT_EQ(ask("registerForTournamentEvent", {event}).toNumber(), 0.0);
    const double attacker = signIn(deviceA);
    ASSERT_GT(attacker, 0);
    EXPECT_EQ(ask("registerForTournamentEvent", {event}).toNumber(), 0.0);
    ASSERT_NO_FATAL_FAILURE(advanceServerClock(100));
    ask("getTournamentPoolInfo", {});
    const int64_t pool = count("SELECT id FROM tournament_pools");
    ASSERT_GT(pool, 0);
    const std::string attacks = "SELECT attacks FROM tournament_pool_players WHERE player_id = " +
                                std::to_string(static_cast<int64_t>(attacker));
    const std::string tokens = "SELECT token FROM tournament_pool_players WHERE player_id = " +
                               std::to_string(static_cast<int64_t>(enemy));
    const int64_t startAttacks = count(attacks);
    const int64_t startTokens = count(tokens);
    // The test charges twice and expects both numbers to end at start - 2, so each must begin with
    // at least two.
    ASSERT_GE(startAttacks, 2);
    ASSERT_GE(startTokens, 2);

    clearServerLog();
    // Scripted before the charge is sent, so that it hits the first of the two sends; the second
    // one gets its answer.
    script({{"service", "tournamentChargeAttack"}, {"action", "drop"}});
    std::vector<rt::ArrayPtr> replies;
    MPTournamentManager::chargeAttack([&replies](const rt::ArrayPtr& reply) { replies.push_back(reply); },
                                      static_cast<int32_t>(enemy), static_cast<int32_t>(pool));
    ASSERT_TRUE(resendUntil([&replies] { return !replies.empty(); })) << allLog();
    const std::vector<std::string> ids = chargeIds();
    ASSERT_EQ(ids.size(), 2u) << "sent, lost, sent again";
    EXPECT_EQ(ids[0].size(), 32u);
    EXPECT_EQ(ids[1], ids[0]) << "the re-send is the same request";
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_TRUE(replies[0] && replies[0]->length() > 1);
    const rt::Value charge = replies[0]->at(1);
    EXPECT_EQ(charge.get("success"), rt::Value(true));
    // The answer names the newest battle, and the next check finds a single battle in the table,
    // so the second send was answered with the first one's battle.
    EXPECT_EQ(charge.get("tournamentBattleId").toNumber(),
              static_cast<double>(count("SELECT MAX(id) FROM tournament_battles")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tournament_battles"), 1) << "charged once";
    EXPECT_EQ(count(attacks), startAttacks - 1) << "one attack spent";
    EXPECT_EQ(count(tokens), startTokens - 1) << "one token of the enemy spent";

    // A charge of its own is another request: a second attack.
    replies.clear();
    MPTournamentManager::chargeAttack([&replies](const rt::ArrayPtr& reply) { replies.push_back(reply); },
                                      static_cast<int32_t>(enemy), static_cast<int32_t>(pool));
    ASSERT_TRUE(exchangeUntil([&replies] { return !replies.empty(); })) << allLog();
    EXPECT_EQ(replies[0]->at(1).get("success"), rt::Value(true));
    EXPECT_EQ(count(attacks), startAttacks - 2);
    EXPECT_EQ(count(tokens), startTokens - 2);
    const std::vector<std::string> all = chargeIds();
    ASSERT_EQ(all.size(), 3u);
    // The log was last cleared before the first charge: entries 0 and 1 are its two sends, and
    // entry 2 is this charge with a fresh id.
    EXPECT_NE(all[2], all[0]);
}

} // namespace

#endif
