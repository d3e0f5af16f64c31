// Every stand-in service that pays or grants, as its owner's client sees it
// when the reply to a request was lost after the server committed it: the
// same request again gets the same answer and nothing is granted twice;
// another player's copy of it is refused. Requests without a key of their
// own (a receipt, a gift) carry the client's request id.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "engine/util/Rand.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengeMapGenerator.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"
#include "standin/ChallengeServices.h"
#include "standin/Statement.h"
#include "standin/ValueJson.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

namespace standin::test {
namespace {

// One paying request: who sends it, what it is, and how many grants the
// stored data counts.
struct RepeatedClaim {
    Session owner;
    std::string service;
    // Sent unchanged in every copy, including the request id where the service takes one, so the
    // server sees the same request each time.
    std::vector<rt::Value> params;
    // Has to rise by exactly one however often the request is sent. The test compares it with a
    // count taken just before, so the query need not start at zero, but it must not pick up
    // anything else that changes while the row runs.
    std::string grantsSql;
    // The refusal another player's copy gets (a JSON text).
    std::string refusal;
};

// Each builder below plays out what must happen before its request and returns that request
// unsent. One test runs all the builders on one server, one database and one clock, so a builder
// may meet players, alliances and tournaments left by earlier rows.
class RepeatedClaims : public StandinFixture {
protected:
    // The challenge's rules need the content's data; the clock moves.
    void SetUp() override {
        // The server is started here, after the content is loaded, with a clock that reads m_Now
        // at each call. Raising m_Now therefore moves the server's time at once, without a
        // restart.
        std::ostringstream errors;
        const std::filesystem::path data =
            std::filesystem::path(VEX_BUILD_DIR) / "cdn" / "assets" / "xml" / "globaldataios.sno";
        ASSERT_TRUE(loadChallengeContent(data, errors)) << errors.str();
        ServerOptions options;
        options.clock = [this] { return m_Now.load(); };
        startServer(std::move(options));
    }
    void TearDown() override { dropChallengeContent(); }

    void admin(std::vector<std::string> arguments, std::string* printed = nullptr) {
        // The database option goes after the subcommand name, so the list must hold at least that
        // one word; begin() + 1 on an empty vector is undefined. A failed ASSERT leaves only this
        // helper, and the calling builder carries on.
        arguments.insert(arguments.begin() + 1, "--db=" + databasePath().string());
        std::ostringstream out;
        std::ostringstream errors;
        ASSERT_EQ(runAdminCommand(arguments, out, errors, m_Now.load()), 0) << errors.str();
        if (printed)
            *printed = out.str();
    }
    // Reads the stored data through a file handle of its own and not through a service, so a grant
    // is counted even if the reply says nothing of it. A query without a row gives -1, which no
    // COUNT can return.
    int64_t count(const std::string& sql) {
        const auto file = openFile();
        Statement row = file->query(sql);
        return row.step() ? row.columnInt(0) : -1;
    }
    // Answers are compared as JSON text, so nested arrays and objects are compared by content.
    static std::string text(const rt::Value& value) { return ValueJson::toJson(value).dump(); }
    static rt::Value id(const Session& session) { return rt::Value(static_cast<double>(session.playerId)); }
    static std::string own(const Session& session) { return std::to_string(session.playerId); }

    // Atomic because the clock callback may run on a server thread while the test moves the time.
    std::atomic<int64_t> m_Now{kServerTime};
    // Raised by fresh() and read again for alliance names, so neither player nor alliance names
    // repeat between rows.
    int m_Serial = 0;

public:
    // The rows: each sets up its owner and request.
    RepeatedClaim storeReceipt() {
        // The item needs its price before it can be bought. Dividing the summed cents by that same
        // 499 turns money into a number of grants: one credited receipt gives 499 / 499 = 1, and a
        // second credit would give 998 / 499 = 2. A changed price has to be changed in the query
        // as well.
        admin({"set-product", "--item", "9001", "--cents", "499"});
        const Session owner = client().start("store-owner");
        const nlohmann::json bought = client().postForJson(
            "/store/purchase", {{"phpSessId", owner.phpSessId},
                                {"sessionKey", owner.sessionKey},
                                {"projectId", rt::Config::instance().getString("projectId")},
                                {"productId", "9001"}});
        return {owner, "verifyStoreReceipt", {rt::Value(bought.value("receipt", ""))},
                "SELECT COALESCE(SUM(cents), 0) / 499 FROM store_totals",
                R"({"errorMsg":"store_receipt_refused","success":false})"};
    }
    // The claim is put together from the gift as its owner reads it back, so the giver, time, type
    // and value match the stored row. The gift row exists before the claim, which is why the query
    // counts status 2 and not rows.
    RepeatedClaim giftClaim() {
        const Session giver = client().start("gift-giver");
        const Session owner = client().start("gift-owner");
        EXPECT_EQ(answer(giver, "queueThisGift", {id(owner), rt::Value(3), rt::Value(300)}), rt::Value("okay"));
        const rt::Value gift = answer(owner, "getGiftsForPlayerId", {id(owner)}).as<rt::Array>()->at(0);
        return {owner,
                "verifyGiftReceived",
                {gift.get("givingPlayerInfo").as<rt::Array>()->at(0).get("player_id"), id(owner),
                 gift.get("timeGiven"), gift.get("giftType"), gift.get("giftValue")},
                "SELECT COUNT(*) FROM gifts WHERE status = 2",
                R"("refused")"};
    }
    // Level 1 is claimed because a newly started player is at that level; a higher one would be
    // refused. The count looks for the reward level that the claim stores, since the referral row
    // itself is there beforehand.
    RepeatedClaim referralClaim() {
        const Session owner = client().start("ref-owner");
        const Session referred = client().start("ref-referred");
        const std::string code = answer(owner, "fetchReferralCode").get("referralCode").toString();
        EXPECT_EQ(answer(referred, "addReferral", {rt::Value(code)}).get("success"), rt::Value(true));
        return {owner, "claimReferringReward", {id(referred), rt::Value(1)},
                "SELECT COUNT(*) FROM referrals WHERE last_reward_level = 1", ""};
    }
    RepeatedClaim adminActions() {
        const Session owner = client().start("admin-owner");
        admin({"queue-action", "--player", std::to_string(owner.playerId), "--function", "1", "--amount", "5"});
        const rt::ArrayPtr actions = answer(owner, "getAdminActions").as<rt::Array>();
        // Stays empty if no action came back. The claim then applies nothing and the count does
        // not rise, so the row fails in the test with its name and does not crash here.
        auto ids = rt::Array::create();
        if (actions && actions->length() > 0)
            ids->push(actions->at(0).get("id"));
        return {owner, "applyAdminActions", {rt::Value(ids)},
                "SELECT COUNT(*) FROM admin_actions WHERE applied IS NOT NULL", ""};
    }
    // Registration opened 10 seconds ago and the start is 100 seconds ahead, so both players can
    // register now and the pool exists once the clock reaches the start.
    RepeatedClaim tournamentCharge() {
        const int64_t now = m_Now.load();
        admin({"add-tournament", "--rarity", "rare", "--register", std::to_string(now - 10), "--start",
               std::to_string(now + 100), "--finish", std::to_string(now + 1000)});
        const Session owner = client().start("charge-owner");
        const Session enemy = client().start("charge-enemy");
        // Takes the first event, which is the right one only while no earlier row adds a
        // tournament. The later tournament builders take the last event for that reason.
        const rt::Value event = answer(owner, "getTournamentInfo").as<rt::Array>()->at(0).get("id");
        for (const Session* player : {&owner, &enemy})
            EXPECT_EQ(answer(*player, "registerForTournamentEvent", {event}).toNumber(), 0.0);
        // Lands exactly on the start time. Moving the clock before both registrations would leave
        // them outside the registration period.
        m_Now += 100;
        const auto body = client().sendBatch(owner, StandinClient::batch({{"getTournamentPoolInfo", {}}}));
        // A missing body becomes a null reply, then null pools and an empty pool value, so a
        // failure is reported by the expectations and not by a null access.
        const rt::ArrayPtr reply = body ? StandinClient::decodeReply(*body) : nullptr;
        EXPECT_TRUE(reply);
        // The entry is [info, pools, members].
        const rt::ArrayPtr pools =
            reply ? reply->at(1).as<rt::Array>()->at(0).as<rt::Array>()->at(1).as<rt::Array>() : nullptr;
        EXPECT_TRUE(pools && pools->length() == 1u);
        const rt::Value pool =
            pools && pools->length() > 0 ? pools->at(0).get("tournamentPoolId") : rt::Value();
        return {owner,
                "tournamentChargeAttack",
                {id(enemy), pool, rt::Value("charge-request-1")},
                "SELECT COUNT(*) FROM tournament_battles WHERE attacker_id = " + own(owner),
                R"({"errorMsg":"tournament_attack_refused","success":false})"};
    }
    // The order is fixed: found and fill the alliances, open the event, register the leaders, pass
    // the start, match the alliances, begin the battle, and only then build the report, which
    // needs the battle's id.
    RepeatedClaim challengeReport() {
        // Two alliances of 8 matched, the challenge active, a neutral planet taken.
        std::vector<int32_t> alliances;
        std::vector<Session> leaders;
        std::vector<Session> cadets;
        for (const char* name : {"Wolves", "Bears"}) {
            // Index 0 founds the alliance and later registers it; index 1 is kept as the member
            // who fights. Two alliances of eight give the 16 players set in the map state below.
            std::vector<Session> members;
            for (int index = 0; index < 8; ++index)
                members.push_back(client().start(std::string(name) + "-" + std::to_string(index)));
            const rt::Value founded = answer(members[0], "startAlliance",
                                             {rt::Value(name), rt::Value("den"), rt::Value(3), rt::Value(1),
                                              rt::Value(0), rt::Value(0), rt::Value(0)});
            alliances.push_back(founded.get("alliance_id").toInt32());
            for (size_t index = 1; index < members.size(); ++index)
                answer(members[index], "joinAlliance", {rt::Value(alliances.back())});
            leaders.push_back(members[0]);
            cadets.push_back(members[1]);
        }
        // The event starts 1000 seconds ahead, which leaves time to register, and lasts 7 * 86400
        // = 604800 seconds.
        const int64_t start = m_Now.load() + 1000;
        admin({"challenge-event", "--register", std::to_string(m_Now.load() - 100), "--start",
               std::to_string(start), "--end", std::to_string(start + 7 * 86400)});
        for (const Session& leader : leaders)
            answer(leader, "registerForChallenge");
        // Ten seconds into the event. The clock stays there for the rows that follow, so they must
        // work from m_Now and not from kServerTime.
        m_Now = start + 10;
        constexpr int32_t kSeed = 12345;
        // Event 1 is the first event in this test's database; a row that added a challenge event
        // earlier would shift the id.
        admin({"challenge-match", "--event", "1", "--alliances", std::to_string(alliances[0]),
               std::to_string(alliances[1]), "--tier", "2", "--seed", std::to_string(kSeed)});
        // Generates the map again here from the seed, tier and player count of the match, because
        // the report quotes the stars, rarity cap and name tag of planet 0. These three values
        // have to stay equal to those given to challenge-match above.
        managers::vo::ChallengeStateVO state;
        state.m_ChallengeId = kSeed;
        state.m_PlayerCount = 16;
        state.m_Tier = 2;
        auto inputs = managers::ChallengeMap::inputsFor(state);
        inputs.stateCount = -1;
        engine::Rand rand(static_cast<uint32_t>(kSeed), managers::ChallengeMapGenerator::kSpin);
        const auto map = managers::ChallengeMapGenerator::generate(rand, inputs);
        EXPECT_TRUE(map && map->count() > 0);
        const Session owner = cadets[0];
        // The challenge battle on planet 0 is begun before initBattle, whose battle id then goes
        // into the report.
        EXPECT_EQ(answer(owner, "startChallengeBattle", {rt::Value(0), rt::Value(0)}).get("success"),
                  rt::Value(true));
        auto battle = rt::Object::create();
        battle->set("attackerId", id(owner));
        battle->set("defenderId", rt::Value(0));
        battle->set("battleType", rt::Value(3));
        const rt::Value battleId = answer(owner, "initBattle", {rt::Value(battle)});
        auto party = rt::Array::create();
        for (const int32_t index : {1, 2, -1, -1, -1, -1})
            party->push(rt::Value(index));
        const auto& planet = map->planets[0];
        // Counts the planets held by this player, so the report is judged by the planet taken and
        // not by the battle rows already written above.
        return {owner,
                "reportChallengeBattleResult",
                {rt::Value(0), rt::Value(1), rt::Value(party), rt::Value(planet.stars),
                 rt::Value(planet.rarityCap), rt::Value(planet.nameTagId), battleId,
                 rt::Value("report-request-1")},
                "SELECT COUNT(*) FROM challenge_planets WHERE player_id = " + own(owner),
                R"({"error":true,"errorMsg":"challenge_report_refused","success":false})"};
    }
    // Only gifts from this giver are counted, so those queued by other rows do not disturb the
    // number.
    RepeatedClaim giftGiven() {
        const Session owner = client().start("gift-sender");
        const Session recipient = client().start("gift-recipient");
        return {owner,
                "queueThisGift",
                {id(recipient), rt::Value(3), rt::Value(300), rt::Value("gift-request-1")},
                "SELECT COUNT(*) FROM gifts WHERE giver_id = " + own(owner),
                ""};
    }
    // Players of their own for each row.
    Session fresh(const std::string& name) { return client().start(name + "-" + std::to_string(++m_Serial)); }
    // The type has to fit how the defender was found: 1 for an opponent the server offered, 2 for
    // a player who raided the attacker earlier, 4 for an enemy from the same tournament pool. The
    // challenge row builds its own battle with type 3.
    static rt::Value raid(const Session& attacker, const rt::Value& defender, int type) {
        auto battle = rt::Object::create();
        battle->set("attackerId", id(attacker));
        battle->set("defenderId", defender);
        battle->set("battleType", rt::Value(type));
        return rt::Value(battle);
    }
    // Has to run before a battle of type 1, which is fought against the opponent drawn for this
    // attacker.
    rt::Value offered(const Session& attacker) {
        const rt::Value opponent = answer(attacker, "getRandomPvpOpponent", {rt::Value(0), rt::Value(rt::Array::create())});
        EXPECT_GT(opponent.toNumber(), 0.0);
        return opponent;
    }
    // The opponent is drawn once, while the row is built, so every copy names the same defender.
    // The battle also names the owner as attacker, and a stranger who sends it is answered 0.
    RepeatedClaim raidStart() {
        const Session owner = fresh("raider");
        return {owner, "initBattle", {raid(owner, offered(owner), 1)},
                "SELECT COUNT(*) FROM battles WHERE attacker_id = " + own(owner), "0"};
    }
    RepeatedClaim revengeStart() {
        const Session owner = fresh("avenger");
        const Session raider = fresh("raided-by");
        {
            // Writes the raid to be avenged straight into the table, as a finished battle 600
            // seconds old. The raider is its attacker, so it does not count among the owner's
            // battles. The block lets go of the file before any request is sent.
            const auto file = openFile();
            file->query("INSERT INTO battles (type, attacker_id, defender_id, battle_time, finalized) VALUES (1, ?, "
                        "?, ?, 1)",
                        raider.playerId, owner.playerId, m_Now.load() - 600)
                .run();
        }
        return {owner, "initBattle", {raid(owner, id(raider), 2)},
                "SELECT COUNT(*) FROM battles WHERE attacker_id = " + own(owner), "0"};
    }
    // The battle is started here but still unfinished, so the count of finalized ones is 0 until
    // the report brings it to 1.
    RepeatedClaim raidReport() {
        const Session owner = fresh("reporter");
        const rt::Value battleId = answer(owner, "initBattle", {raid(owner, offered(owner), 1)});
        EXPECT_GT(battleId.toNumber(), 0.0);
        auto report = rt::Object::create();
        report->set("battleId", battleId);
        report->set("starRating", rt::Value(3));
        report->set("lunarStolen", rt::Value(40));
        return {owner, "finalizeBattle", {rt::Value(report)},
                "SELECT COUNT(*) FROM battles WHERE finalized = 1 AND attacker_id = " + own(owner), "false"};
    }
    // A repeat must be told apart from a second referral: another player's code would be refused
    // with error 4 by now, while the same code has to get its first answer again.
    RepeatedClaim referralAdded() {
        const Session referrer = fresh("ref-code-owner");
        const Session owner = fresh("ref-newcomer");
        const std::string code = answer(referrer, "fetchReferralCode").get("referralCode").toString();
        return {owner, "addReferral", {rt::Value(code)},
                "SELECT COUNT(*) FROM referrals WHERE referred_id = " + own(owner), ""};
    }
    RepeatedClaim globalChat() {
        const Session owner = fresh("chatter");
        EXPECT_EQ(answer(owner, "updatePlayerLanguage", {rt::Value("en0")}), rt::Value(true));
        return {owner, "sendGlobalChatMessage", {rt::Value("hello all"), rt::Value("chat-request-1")},
                "SELECT COUNT(*) FROM chat_messages WHERE author_id = " + own(owner), ""};
    }
    // An open alliance founded by a player of its own; its id.
    rt::Value founded(const std::string& name, int isPrivate) {
        // fresh() raises the serial before the name is built from it, so each founded alliance has
        // a name of its own. With isPrivate 0 players join directly; with 1 they have to ask, as
        // in allianceRequest.
        const Session leader = fresh("founder");
        const rt::Value reply = answer(leader, "startAlliance",
                                       {rt::Value(name + " " + std::to_string(m_Serial)), rt::Value("den"),
                                        rt::Value(3), rt::Value(1), rt::Value(0), rt::Value(isPrivate), rt::Value(0)});
        EXPECT_EQ(reply.get("success"), rt::Value(true));
        return reply.get("alliance_id");
    }
    // Joining already leaves a message of type 5 under this author, so the query picks out type 1,
    // the chat line itself.
    RepeatedClaim allianceChat() {
        const rt::Value alliance = founded("Talkers", 0);
        const Session owner = fresh("ally-chatter");
        EXPECT_EQ(answer(owner, "joinAlliance", {alliance}).get("success"), rt::Value(true));
        return {owner, "sendAllianceMessage", {rt::Value(1), rt::Value("hi team"), rt::Value(0), rt::Value("ally-request-1")},
                "SELECT COUNT(*) FROM alliance_messages WHERE type = 1 AND author_id = " + own(owner), "*"};
    }
    // A join is counted by the type 5 message it leaves in the alliance.
    RepeatedClaim allianceJoin() {
        const rt::Value alliance = founded("Joiners", 0);
        const Session owner = fresh("joiner");
        return {owner, "joinAlliance", {alliance},
                "SELECT COUNT(*) FROM alliance_messages WHERE type = 5 AND author_id = " + own(owner),
                ""};
    }
    // The alliance is private, so the request leaves a message of type 4 and no join of type 5.
    RepeatedClaim allianceRequest() {
        const rt::Value alliance = founded("Askers", 1);
        const Session owner = fresh("asker");
        return {owner, "joinAllianceRequest", {alliance, rt::Value("let me in")},
                "SELECT COUNT(*) FROM alliance_messages WHERE type = 4 AND author_id = " + own(owner), ""};
    }
    RepeatedClaim tournamentRegistration() {
        const int64_t now = m_Now.load();
        admin({"add-tournament", "--rarity", "rare", "--register", std::to_string(now - 10), "--start",
               std::to_string(now + 100), "--finish", std::to_string(now + 1000)});
        const Session owner = fresh("registrant");
        const rt::ArrayPtr events = answer(owner, "getTournamentInfo").as<rt::Array>();
        // Earlier rows have added tournaments as well, so the new one is taken from the end of the
        // list. An empty list gives an empty value and the row fails later by its count.
        const rt::Value event = events && events->length() > 0 ? events->at(events->length() - 1).get("id") : rt::Value();
        return {owner, "registerForTournamentEvent", {event},
                "SELECT COUNT(*) FROM tournament_registrations WHERE player_id = " + own(owner), ""};
    }
    // Counts all alliances, not just the owner's, which works because rows run one after another
    // and nothing else founds an alliance while this one is sent.
    RepeatedClaim allianceFounding() {
        const Session owner = fresh("founder-once");
        return {owner,
                "startAlliance",
                {rt::Value("Once " + std::to_string(m_Serial)), rt::Value("den"), rt::Value(3), rt::Value(1),
                 rt::Value(0), rt::Value(0), rt::Value(0), rt::Value("found-request-1")},
                "SELECT COUNT(*) FROM alliances", "*"};
    }
    // The share names a battle the owner has fought, so a raid is drawn, started and finalized
    // first.
    RepeatedClaim allianceReplay() {
        const rt::Value alliance = founded("Sharers", 0);
        const Session owner = fresh("sharer");
        EXPECT_EQ(answer(owner, "joinAlliance", {alliance}).get("success"), rt::Value(true));
        const rt::Value defender = offered(owner);
        const rt::Value battleId = answer(owner, "initBattle", {raid(owner, defender, 1)});
        auto report = rt::Object::create();
        report->set("battleId", battleId);
        EXPECT_EQ(answer(owner, "finalizeBattle", {rt::Value(report)}), rt::Value(true));
        // Battle 12 against player 34 gives {"replay":12,"opponent":34}. Both ids are written as
        // plain integers, because the text is parsed as JSON and not as a service value.
        const std::string replay = "{\"replay\":" + std::to_string(battleId.toInt32()) +
                                   ",\"opponent\":" + std::to_string(defender.toInt32()) + "}";
        return {owner, "sendAllianceReplay",
                {rt::Value("look"), rt::Value(replay), rt::Value(0), rt::Value("replay-request-1")},
                "SELECT COUNT(*) FROM alliance_messages WHERE type = 7 AND author_id = " + own(owner), "*"};
    }
    // The role is granted before the request is built. The stranger never receives one, so its
    // copy is refused even with the same request id.
    RepeatedClaim staffGift() {
        const Session owner = fresh("staff");
        admin({"set-role", "--player", own(owner), "--role", "2"});
        const Session recipient = fresh("staff-gifted");
        return {owner,
                "adminGift",
                {id(recipient), rt::Value(4), rt::Value(3), rt::Value(300), rt::Value("thank you"),
                 rt::Value("staff-request-1")},
                "SELECT COUNT(*) FROM gifts WHERE player_id = " + own(recipient),
                R"({"errorMsg":"admin_gift_refused","success":false})"};
    }
    // There is no request id here; the titled player and the title index are all that a repeat can
    // be recognised by.
    RepeatedClaim staffTitle() {
        const Session owner = fresh("titler");
        admin({"set-role", "--player", own(owner), "--role", "2"});
        const Session titled = fresh("titled");
        return {owner, "dubPlayerTitle", {id(titled), rt::Value(3)},
                "SELECT COUNT(*) FROM player_titles WHERE title_index = 3 AND player_id = " + own(titled), "false"};
    }
    RepeatedClaim chatReport() {
        const Session author = fresh("reported");
        EXPECT_EQ(answer(author, "updatePlayerLanguage", {rt::Value("en0")}), rt::Value(true));
        EXPECT_EQ(answer(author, "sendGlobalChatMessage", {rt::Value("report me")}).get("success"), rt::Value(true));
        // The message id is read from the table as the author's newest one. The author is new in
        // this row, so that is the message just sent.
        const int64_t message = count("SELECT MAX(id) FROM chat_messages WHERE author_id = " + own(author));
        const Session owner = fresh("flagger");
        // Another player's report of the message is that player's own.
        return {owner, "flagGlobalChatMessage", {rt::Value(static_cast<double>(message))},
                "SELECT COUNT(*) FROM chat_reports WHERE player_id = " + own(owner), ""};
    }
    // The leader accepts by raising the asker to cadet. The join message this leaves is counted
    // under the asker's id, since the leader who sends the request is not its author.
    RepeatedClaim requestAccepted() {
        const Session owner = fresh("accepting-leader");
        const rt::Value reply = answer(owner, "startAlliance",
                                       {rt::Value("Gate " + std::to_string(m_Serial)), rt::Value("den"), rt::Value(3),
                                        rt::Value(1), rt::Value(0), rt::Value(1), rt::Value(0)});
        EXPECT_EQ(reply.get("success"), rt::Value(true));
        const Session asker = fresh("accepted");
        EXPECT_EQ(answer(asker, "joinAllianceRequest", {reply.get("alliance_id"), rt::Value("let me in")})
                      .get("success"),
                  rt::Value(true));
        return {owner, "changeAllianceMemberRank",
                {id(asker), rt::Value(managers::AllianceManager::kAllianceRankCadet)},
                "SELECT COUNT(*) FROM alliance_messages WHERE type = 5 AND author_id = " + own(asker), "*"};
    }
    // A tournament whose one pool holds the owner and the enemy, begun; its pool id.
    rt::Value tournamentPool(const Session& owner, const Session& enemy) {
        // Each call adds one more tournament and leaves the clock 100 seconds later, at its start
        // and 900 seconds before its finish. Callers that move on to the finish depend on that
        // remainder.
        const int64_t now = m_Now.load();
        admin({"add-tournament", "--rarity", "rare", "--register", std::to_string(now - 10), "--start",
               std::to_string(now + 100), "--finish", std::to_string(now + 1000)});
        const rt::ArrayPtr events = answer(owner, "getTournamentInfo").as<rt::Array>();
        const rt::Value event =
            events && events->length() > 0 ? events->at(events->length() - 1).get("id") : rt::Value();
        for (const Session* player : {&owner, &enemy})
            EXPECT_EQ(answer(*player, "registerForTournamentEvent", {event}).toNumber(), 0.0);
        m_Now += 100;
        const auto body = client().sendBatch(owner, StandinClient::batch({{"getTournamentPoolInfo", {}}}));
        const rt::ArrayPtr reply = body ? StandinClient::decodeReply(*body) : nullptr;
        const rt::ArrayPtr pools =
            reply ? reply->at(1).as<rt::Array>()->at(0).as<rt::Array>()->at(1).as<rt::Array>() : nullptr;
        EXPECT_TRUE(pools && pools->length() == 1u);
        return pools && pools->length() > 0 ? pools->at(0).get("tournamentPoolId") : rt::Value();
    }
    // The charge comes first, then the battle of type 4, and the victory quotes the ids of both.
    // The count sums wins, which stay at 0 through the set-up and become 1 with the first victory.
    RepeatedClaim tournamentVictory() {
        const Session owner = fresh("victor");
        const Session enemy = fresh("vanquished");
        const rt::Value pool = tournamentPool(owner, enemy);
        const rt::Value charge =
            answer(owner, "tournamentChargeAttack", {id(enemy), pool}).get("tournamentBattleId");
        const rt::Value battleId = answer(owner, "initBattle", {raid(owner, id(enemy), 4)});
        EXPECT_GT(battleId.toNumber(), 0.0);
        return {owner, "tournamentBattleVictory", {id(owner), pool, rt::Value(true), charge, battleId},
                "SELECT COALESCE(SUM(wins), 0) FROM tournament_pool_players WHERE player_id = " + own(owner),
                R"({"success":false})"};
    }
    RepeatedClaim tournamentRewards() {
        const Session owner = fresh("rewarded");
        const Session enemy = fresh("pool-mate");
        const rt::Value pool = tournamentPool(owner, enemy);
        // Past the finish and the pool's closing hour.
        m_Now += 900 + 3600;
        // If the tournament was added at time t, the pool helper stopped at t + 100 and the finish
        // is t + 1000; the step above therefore ends at t + 4600.
        return {owner, "claimTournamentRewards", {pool},
                "SELECT COUNT(*) FROM tournament_pool_players WHERE collected = 1 AND player_id = " + own(owner),
                "false"};
    }
    RepeatedClaim petShare() {
        const Session owner = fresh("pet-sharer");
        // The 18 values of a pet card, as the client sends them; another
        // player's copy is that player's own share.
        return {owner,
                "shareBeast",
                {rt::Value("Ada"), rt::Value("Embercub"), rt::Value(4), rt::Value("http://cdn/pets/a.png"),
                 rt::Value("flame"), rt::Value(1), rt::Value(30), rt::Value(12), rt::Value(345), rt::Value(63),
                 rt::Value(74), rt::Value(20), rt::Value(60), rt::Value("Blaze"), rt::Value("Burns"), rt::Value(""),
                 rt::Value(""), rt::Value("rare")},
                "SELECT COUNT(*) FROM shared_pets WHERE player_id = " + own(owner), ""};
    }
    RepeatedClaim crmAction() {
        const Session owner = client().start("crm-owner");
        // Has to come before the request: the owner is marked as a debug player, while the
        // stranger is not and gets false for the same action.
        client().setPlayer({{"playerId", owner.playerId}, {"isDebug", true}});
        auto action = rt::Object::create();
        action->set("function", rt::Value(12));
        action->set("functionSub", rt::Value(40));
        action->set("amount", rt::Value(500));
        action->set("reason", rt::Value("asked once"));
        return {owner,
                "createCrmAction",
                {rt::Value(action), rt::Value("crm-request-1")},
                "SELECT COUNT(*) FROM admin_actions WHERE player_id = " + own(owner),
                "false"};
    }
};

// A refusal as the services answer one: false, 0, -1, or an object without success.
bool isRefusal(const rt::Value& value) {
    // false becomes 0 here, so one comparison covers booleans and numbers. A plain string is not
    // recognised as a refusal, which is why the gift claim gives its exact text and not the star.
    if (value.isBoolean() || value.isNumber())
        return value.toNumber() == 0 || value.toNumber() == -1;
    return value.isObject() && (value.get("success") == rt::Value(false) || value.get("error") == rt::Value(true));
}

// Each row is built, counted, sent sixteen times at once, sent once more and, where a refusal is
// given, sent by a stranger, with the count checked again after each stage. The rows run in the
// order listed and inherit the clock of those before them.
TEST_F(RepeatedClaims, TheSameRequestAgainGetsTheSameAnswerAndGrantsOnce) {
    // The builders are stored as functions and run only when the loop reaches them. Building all
    // the rows up front would make every clock jump before the first request was sent.
    const std::vector<std::pair<const char*, std::function<RepeatedClaim(RepeatedClaims&)>>> rows = {
        {"store receipt", &RepeatedClaims::storeReceipt},
        {"gift claim", &RepeatedClaims::giftClaim},
        {"referral claim", &RepeatedClaims::referralClaim},
        {"admin actions", &RepeatedClaims::adminActions},
        {"tournament charge", &RepeatedClaims::tournamentCharge},
        {"challenge battle report", &RepeatedClaims::challengeReport},
        {"gift given", &RepeatedClaims::giftGiven},
        {"developer account action", &RepeatedClaims::crmAction},
        {"raid start", &RepeatedClaims::raidStart},
        {"revenge start", &RepeatedClaims::revengeStart},
        {"raid report", &RepeatedClaims::raidReport},
        {"referral added", &RepeatedClaims::referralAdded},
        {"global chat message", &RepeatedClaims::globalChat},
        {"alliance chat message", &RepeatedClaims::allianceChat},
        {"alliance join", &RepeatedClaims::allianceJoin},
        {"alliance join request", &RepeatedClaims::allianceRequest},
        {"tournament registration", &RepeatedClaims::tournamentRegistration},
        {"alliance founding", &RepeatedClaims::allianceFounding},
        {"alliance replay share", &RepeatedClaims::allianceReplay},
        {"staff gift", &RepeatedClaims::staffGift},
        {"staff title", &RepeatedClaims::staffTitle},
        {"chat message report", &RepeatedClaims::chatReport},
        {"join request accepted", &RepeatedClaims::requestAccepted},
        {"pet card shared", &RepeatedClaims::petShare},
        {"tournament victory", &RepeatedClaims::tournamentVictory},
        // Moves the clock past its tournament's end: last.
        {"tournament rewards", &RepeatedClaims::tournamentRewards},
    };
    // One player serves all the rows. This test gives it no role, alliance or tournament entry, so
    // it has nothing of its own that would make a copied request valid.
    const Session stranger = client().start("stranger");
    for (const auto& [name, make] : rows) {
        SCOPED_TRACE(name);
        const RepeatedClaim claim = make(*this);
        // Taken after the set-up, which may itself add counted rows; the founding row, for
        // instance, counts alliances left by earlier rows.
        const int64_t before = count(claim.grantsSql);
        // Sixteen copies of one batch at once, as a client whose replies are
        // lost sends it again and again: one acts, each gets its answer.
        const auto batch = StandinClient::batch({{claim.service, claim.params}});
        // Sized before the threads start, so the vector never reallocates and each thread writes
        // only its own element. That is why no lock is needed.
        std::vector<std::string> answers(16);
        {
            std::vector<std::thread> senders;
            for (size_t index = 0; index < answers.size(); ++index) {
                // The index is captured by value because the loop changes it while the thread
                // runs. Everything else is held by reference and outlives the threads, which are
                // joined below.
                senders.emplace_back([&, index] {
                    // A client for each thread lets the requests overlap on the server; one shared
                    // client could send them in turn and hide a race.
                    StandinClient own(server().port());
                    const auto body = own.sendBatch(claim.owner, batch);
                    const rt::ArrayPtr reply = body ? StandinClient::decodeReply(*body) : nullptr;
                    // Digs the service's value out of the decoded reply. A missing reply is stored
                    // as empty text and so differs from any real answer.
                    answers[index] = reply ? text(reply->at(1).as<rt::Array>()->at(0).as<rt::Array>()->at(1)) : "";
                });
            }
            // Every thread must be joined before the vector goes out of scope, since destroying a
            // joinable thread ends the program. It also makes the answers ready to read.
            for (std::thread& sender : senders)
                sender.join();
        }
        EXPECT_EQ(count(claim.grantsSql), before + 1) << "acted once";
        for (const std::string& each : answers)
            EXPECT_EQ(each, answers[0]) << "every copy answered as the first";
        // If all sixteen replies were missing, they would still equal each other above; this line
        // catches that.
        EXPECT_FALSE(answers[0].empty());
        // The re-send after the last reply was lost.
        const rt::Value again = answer(claim.owner, claim.service.c_str(), claim.params);
        EXPECT_EQ(text(again), answers[0]) << "the first answer again";
        EXPECT_EQ(count(claim.grantsSql), before + 1) << "granted once";
        // A star accepts any refusal, other text must match exactly, and an empty one skips the
        // stranger altogether, as for services where the copy would be a valid request of the
        // stranger's own.
        if (claim.refusal == "*") {
            EXPECT_TRUE(isRefusal(answer(stranger, claim.service.c_str(), claim.params)));
        } else if (!claim.refusal.empty()) {
            EXPECT_EQ(text(answer(stranger, claim.service.c_str(), claim.params)), claim.refusal);
        }
        // Catches a copy that is refused in its answer and yet adds to the counted grants.
        EXPECT_EQ(count(claim.grantsSql), before + 1) << "still once";
    }
}

} // namespace
} // namespace standin::test
