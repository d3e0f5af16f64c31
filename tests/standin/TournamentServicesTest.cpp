// Multiplayer tournaments on the stand-in, as an outside peer sees them:
// registration inside its window, pools formed at the start, stakes,
// charged attacks limited by tokens, results only for battles registered as
// tournament battles, and rewards claimed once after the end.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace standin::test {
namespace {

// The fixture clock is 1700000000.
constexpr int64_t kTournamentTestStart = 1700000000 + 100;
// The event runs for 900 seconds: 1000 - 100.
constexpr int64_t kTournamentTestFinish = 1700000000 + 1000;

class TournamentServices : public StandinFixture {
protected:
    // Runs add-tournament against the server's database file and returns the exit code: 0 when the
    // event was added, 2 when the options are refused.
    int add(std::vector<std::string> options) {
        std::vector<std::string> arguments = {"add-tournament", "--db=" + databasePath().string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::ostringstream out;
        std::ostringstream errors;
        return runAdminCommand(arguments, out, errors, kServerTime);
    }
    // Moves the running server's clock forward through its test hook. Steps add up, so each call
    // counts from where the last one left the clock.
    void advance(int64_t seconds) {
        const auto result = client().http().Post(
            "/__standin/clock", "{\"advance\": " + std::to_string(seconds) + "}", "application/json");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
    }
    // The whole reply entry: [info, result, more...].
    rt::ArrayPtr entry(const Session& session, const char* service, std::vector<rt::Value> params = {}) {
        const auto body = client().sendBatch(session, StandinClient::batch({{service, std::move(params)}}));
        EXPECT_TRUE(body);
        const rt::ArrayPtr reply = body ? StandinClient::decodeReply(*body) : nullptr;
        EXPECT_TRUE(reply);
        // Unlike answer(), this keeps the whole entry, because the pool service puts its member
        // list after the result. On failure it gives an empty array, once the expectations above
        // have recorded the reason.
        return reply ? reply->at(1).as<rt::Array>()->at(0).as<rt::Array>() : rt::Array::create();
    }
    static rt::Value ids(std::initializer_list<int64_t> values) {
        auto list = rt::Array::create();
        for (const int64_t value : values)
            list->push(rt::Value::fromInteger(value));
        return rt::Value(list);
    }
    // Begins a battle as this player and returns its id. The defender is 0 in each of them and a
    // victory is still accepted below, so a battle is matched to a charge without its defender. In
    // this test type 4 counts as a tournament battle and type 3 does not.
    int64_t battleOfType(const Session& session, int64_t type) {
        auto request = rt::Object::create();
        request->set("attackerId", rt::Value::fromInteger(session.playerId));
        request->set("defenderId", rt::Value(0));
        request->set("battleType", rt::Value::fromInteger(type));
        return static_cast<int64_t>(answer(session, "initBattle", {rt::Value(request)}).toNumber());
    }
};

TEST_F(TournamentServices, RegistrationPoolsChargesVictoriesAndClaims) {
    // Registration opened 10 seconds before the server's time and the start is 100 seconds ahead,
    // so the test begins inside the window.
    ASSERT_EQ(add({"--rarity", "rare", "--register", std::to_string(kServerTime - 10), "--start",
                   std::to_string(kTournamentTestStart), "--finish", std::to_string(kTournamentTestFinish)}),
              0);
    const Session a = client().start("tournament-a");
    const Session b = client().start("tournament-b");
    const Session c = client().start("tournament-c");
    const Session d = client().start("tournament-d");
    const rt::ArrayPtr listed = answer(a, "getTournamentInfo").as<rt::Array>();
    ASSERT_EQ(listed->length(), 1u);
    // The status is 1 while registration is open.
    EXPECT_EQ(listed->at(0).get("status").toNumber(), 1.0);
    const int64_t id = static_cast<int64_t>(listed->at(0).get("id").toNumber());

    // The answer 0 means registered. The fourth player is left out on purpose and serves as the
    // outsider in the checks below.
    for (const Session* player : {&a, &b, &c})
        EXPECT_EQ(answer(*player, "registerForTournamentEvent", {rt::Value::fromInteger(id)}).toNumber(),
                  0.0);
    // Again: the re-send of the registration, answered as the first time; registered once.
    EXPECT_EQ(answer(a, "registerForTournamentEvent", {rt::Value::fromInteger(id)}).toNumber(), 0.0)
        << "once";
    // One registration, although it was sent twice.
    EXPECT_EQ(answer(a, "getTournamentRegistrationInfo").as<rt::Array>()->length(), 1u);
    EXPECT_EQ(answer(a, "getTournamentPoolInfo").as<rt::Array>()->length(), 0u) << "no pool before the start";

    // This brings the clock exactly to the start. Registration is closed from that second on: a
    // late player gets -1, and one who is registered can no longer withdraw.
    advance(100);
    EXPECT_EQ(answer(d, "registerForTournamentEvent", {rt::Value::fromInteger(id)}).toNumber(), -1.0);
    EXPECT_EQ(answer(a, "tournamentCancelRegistration", {rt::Value::fromInteger(id)}), rt::Value(false));
    // Element 1 of the entry holds the pools and element 2 their members.
    const rt::ArrayPtr poolInfo = entry(a, "getTournamentPoolInfo");
    const rt::ArrayPtr pools = poolInfo->at(1).as<rt::Array>();
    const rt::ArrayPtr members = poolInfo->at(2).as<rt::Array>();
    ASSERT_TRUE(pools && members);
    ASSERT_EQ(pools->length(), 1u);
    // The status is 4 while the event runs; it becomes 5 at the finish.
    EXPECT_EQ(pools->at(0).get("status").toNumber(), 4.0);
    EXPECT_EQ(pools->at(0).get("tournamentId").toNumber(), static_cast<double>(id));
    // The three registered players share one pool, and the outsider is not in it.
    ASSERT_EQ(members->length(), 3u);
    for (const rt::Value& member : members->items()) {
        EXPECT_EQ(member.get("token").toNumber(), 3.0) << "tokens left";
        EXPECT_EQ(member.get("attacks").toNumber(), 3.0) << "attacks left";
    }
    // The pool id is passed on just as the server sent it; the later requests name the pool by it.
    const rt::Value pool = pools->at(0).get("tournamentPoolId");
    const rt::Value enemy = rt::Value::fromInteger(b.playerId);
    EXPECT_EQ(entry(b, "getTournamentPoolInfo")->at(1).as<rt::Array>()->at(0).get("tournamentPoolId"), pool);

    const rt::Value stakes = answer(a, "tournamentCanBattlePlayer", {enemy, pool});
    EXPECT_EQ(stakes.get("success"), rt::Value(true));
    // Before any battle a win and a loss weigh the same, 24 either way. The victory settled below
    // brings exactly this amount.
    EXPECT_EQ(stakes.get("win_elo").toNumber(), 24.0);
    EXPECT_EQ(stakes.get("lose_elo").toNumber(), -24.0);
    // A player cannot battle themselves, and on the next check someone outside the pool cannot
    // battle a member.
    EXPECT_EQ(
        answer(a, "tournamentCanBattlePlayer", {rt::Value::fromInteger(a.playerId), pool}).get("success"),
        rt::Value(false));
    EXPECT_EQ(answer(d, "tournamentCanBattlePlayer", {enemy, pool}).get("success"), rt::Value(false));

    std::vector<rt::Value> charges;
    // The three charges use up both limits at once: the attacker's three attacks and the
    // defender's three tokens. Each returns its own battle id, which the settlement must name.
    for (int index = 0; index < 3; ++index) {
        const rt::Value charge = answer(a, "tournamentChargeAttack", {enemy, pool});
        EXPECT_EQ(charge.get("success"), rt::Value(true));
        charges.push_back(charge.get("tournamentBattleId"));
    }
    // a has no attack left, b no token left: both refusals.
    const rt::Value third = rt::Value::fromInteger(c.playerId);
    // Each pair leaves one reason for the refusal. In the first the defender still has all tokens,
    // so the attacker's spent attacks decide; in the second the attacker has all attacks, so the
    // defender's spent tokens decide.
    for (const auto& [attacker, defender] : {std::pair{&a, third}, std::pair{&c, enemy}}) {
        const rt::Value refused = answer(*attacker, "tournamentChargeAttack", {defender, pool});
        EXPECT_EQ(refused.get("success"), rt::Value(false));
        EXPECT_EQ(refused.get("errorMsg").toString(), "tournament_attack_refused");
    }

    // Two battles that must not settle a's charge, one of the wrong type and one begun by another
    // player, and then the right one.
    const int64_t raid = battleOfType(a, 3);
    const int64_t othersBattle = battleOfType(c, 4);
    const int64_t battle = battleOfType(a, 4);
    ASSERT_GT(battle, 0);
    const rt::Value own = rt::Value::fromInteger(a.playerId);
    // The third wrong value, battle + 50, is an id that was not handed out here. All three
    // attempts name charges[0], which is still accepted afterwards, so a refused settlement does
    // not use up the charge.
    for (const int64_t wrong : {raid, othersBattle, battle + 50})
        EXPECT_EQ(answer(a, "tournamentBattleVictory",
                         {own, pool, rt::Value(true), charges[0], rt::Value::fromInteger(wrong)})
                      .get("success"),
                  rt::Value(false))
            << wrong;
    // The order is player, pool, whether the player won, the charge's battle id and the id of the
    // registered battle.
    const std::vector<rt::Value> victory{own, pool, rt::Value(true), charges[0],
                                         rt::Value::fromInteger(battle)};
    EXPECT_EQ(answer(a, "tournamentBattleVictory", victory).get("success"), rt::Value(true));
    // The same settlement again (a re-send after a lost reply): the same answer, counted once.
    EXPECT_EQ(answer(a, "tournamentBattleVictory", victory).get("success"), rt::Value(true)) << "again";
    // The same settlement with only the outcome turned round, so the changed result is the only
    // reason to refuse it.
    const std::vector<rt::Value> otherResult{own, pool, rt::Value(false), charges[0],
                                             rt::Value::fromInteger(battle)};
    EXPECT_EQ(answer(a, "tournamentBattleVictory", otherResult).get("success"), rt::Value(false))
        << "a settled charge takes no other result";
    // charges[1] is still open, so the refusal comes from the battle, which has already settled
    // charges[0].
    EXPECT_EQ(answer(a, "tournamentBattleVictory",
                     {own, pool, rt::Value(true), charges[1], rt::Value::fromInteger(battle)})
                  .get("success"),
              rt::Value(false))
        << "one battle settles one charge";
    // The stake of one win: had the re-sent settlement counted as well, this would be 48.
    EXPECT_EQ(answer(a, "getTournamentPlayerInfo").get("rareMedals").toNumber(), 24.0);
    const rt::ArrayPtr after = entry(a, "getTournamentPoolInfo");
    // Attacks left and tokens left, as the pool list shows them.
    for (const rt::Value& member : after->at(2).as<rt::Array>()->items()) {
        const double id = member.get("player_id").toNumber();
        // Attacks are spent when charged, not when settled: a has 3 - 3 = 0 left although only one
        // charge was settled. Nobody charged an attack on a, so its tokens stay at 3. For b it is
        // the other way round.
        if (id == static_cast<double>(a.playerId)) {
            EXPECT_EQ(member.get("wins").toNumber(), 1.0);
            EXPECT_EQ(member.get("attacks").toNumber(), 0.0);
            EXPECT_EQ(member.get("token").toNumber(), 3.0);
        } else if (id == static_cast<double>(b.playerId)) {
            EXPECT_EQ(member.get("attacks").toNumber(), 3.0);
            EXPECT_EQ(member.get("token").toNumber(), 0.0);
        }
    }
    // The pool lists one battle: the two charges without a result do not appear.
    EXPECT_EQ(after->at(1).as<rt::Array>()->at(0).get("battles").as<rt::Array>()->length(), 1u);

    EXPECT_EQ(answer(a, "claimTournamentRewards", {pool}), rt::Value(false)) << "before the end";
    // 1000 - 100 = 900 seconds, which brings the clock exactly to the finish.
    advance(kTournamentTestFinish - kTournamentTestStart);
    EXPECT_EQ(entry(a, "getTournamentPoolInfo")->at(1).as<rt::Array>()->at(0).get("status").toNumber(), 5.0);
    EXPECT_EQ(answer(a, "claimTournamentRewards", {pool}), rt::Value(false)) << "while closing";
    // An hour after the finish the closing phase is over and rewards can be claimed.
    advance(3600);
    EXPECT_EQ(answer(a, "claimTournamentRewards", {pool}), rt::Value(true));
    // A repeated claim is answered as the first one was, so a client that lost the reply can ask
    // again.
    EXPECT_EQ(answer(a, "claimTournamentRewards", {pool}), rt::Value(true)) << "the same answer again";
    {
        // A block of its own, so that the statement and the database handle are gone before the
        // server gets its next request.
        const auto file = openFile();
        Statement collected =
            file->query("SELECT collected FROM tournament_pool_players WHERE player_id = ?", a.playerId);
        ASSERT_TRUE(collected.step());
        EXPECT_EQ(collected.columnInt(0), 1);
    }
    EXPECT_EQ(answer(d, "claimTournamentRewards", {pool}), rt::Value(false)) << "not a member";
    // Together with the closing hour this is 3600 + 86400 = 90000 seconds after the finish, and
    // neither list shows the event any more.
    advance(86400);
    EXPECT_EQ(answer(a, "getTournamentInfo").as<rt::Array>()->length(), 0u) << "a day after the end";
    EXPECT_EQ(answer(a, "getTournamentPoolInfo").as<rt::Array>()->length(), 0u);
}

TEST_F(TournamentServices, PoolsHoldNineInOrderOfRegistration) {
    // The only event in a fresh database, which is why the registrations below can name it by the
    // id 1.
    ASSERT_EQ(add({"--rarity", "epic", "--register", std::to_string(kServerTime - 10), "--start",
                   std::to_string(kTournamentTestStart), "--finish", std::to_string(kTournamentTestFinish),
                   "--restrict", "2"}),
              0);
    std::vector<Session> players;
    // The clock does not move during the loop, so all ten register in the same second. The order
    // of registration cannot be told from the time alone.
    for (int index = 0; index < 10; ++index) {
        players.push_back(client().start("pooled-" + std::to_string(index)));
        answer(players.back(), "registerForTournamentEvent", {rt::Value(1)});
    }
    advance(100);
    // Index 8 is the ninth to register and fills the first pool; index 9 is the tenth and gets a
    // second pool alone.
    const rt::ArrayPtr first = entry(players[8], "getTournamentPoolInfo");
    const rt::ArrayPtr last = entry(players[9], "getTournamentPoolInfo");
    EXPECT_EQ(first->at(2).as<rt::Array>()->length(), 9u);
    EXPECT_EQ(last->at(2).as<rt::Array>()->length(), 1u);
    EXPECT_NE(first->at(1).as<rt::Array>()->at(0).get("tournamentPoolId"),
              last->at(1).as<rt::Array>()->at(0).get("tournamentPoolId"));
    // The value given to --restrict comes back unchanged with the pool.
    EXPECT_EQ(first->at(1).as<rt::Array>()->at(0).get("restrict_id").toNumber(), 2.0);
}

TEST_F(TournamentServices, TheAdminCommandRefusesBadEvents) {
    // In turn: no rarity, an unknown rarity, registration opening at the start itself, a start
    // equal to the finish, a finish too far ahead and a negative restriction. The two equal pairs
    // show that the times must strictly increase.
    const std::vector<std::vector<std::string>> bad = {
        {"--register", "1", "--start", "2", "--finish", "3"},
        {"--rarity", "shiny", "--register", "1", "--start", "2", "--finish", "3"},
        {"--rarity", "rare", "--register", "2", "--start", "2", "--finish", "3"},
        {"--rarity", "rare", "--register", "1", "--start", "3", "--finish", "3"},
        {"--rarity", "rare", "--register", "1", "--start", "2", "--finish", "9999999999"},
        {"--rarity", "rare", "--register", "1", "--start", "2", "--finish", "3", "--restrict", "-1"},
    };
    for (const auto& options : bad)
        EXPECT_EQ(add(options), 2) << options.size();
    // These options are good but for the last, which this command does not take; an unknown option
    // is refused, not ignored.
    EXPECT_EQ(add({"--rarity", "rare", "--register", "1", "--start", "2", "--finish", "3", "--player", "1"}),
              2);
}

} // namespace
} // namespace standin::test
