// The server's medal ledger and the services that read it: the opponent
// search, the attack check and other players' objects.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "engine/util/FastBase64.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"
#include "standin/Database.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace standin::test {
namespace {

// Four players, A to D, act on one server. The tests change the ledger through battles or the
// admin command and mostly read it back with info(), asked by a player who has no part in the
// battle. The sessions start in alphabetical order, which the tie between C and D in the search
// relies on, since the lower id wins there.
class PvpLedger : public StandinFixture {
protected:
    void SetUp() override {
        StandinFixture::SetUp();
        for (const char* name : {"a", "b", "c", "d"})
            m_Players.push_back(client().start(std::string("ledger-") + name));
    }

    // Turns a letter into an index, 'A' to 0 and 'D' to 3, so it depends on the order in which
    // SetUp starts the sessions. Another letter makes at() throw.
    const Session& player(char name) const { return m_Players.at(static_cast<size_t>(name - 'A')); }

    // Runs the admin command inside the test process on the fixture's database file and returns
    // its exit code, 0 for success. What it prints is dropped.
    int setMedals(const Session& session, int64_t medals) {
        std::ostringstream out;
        std::ostringstream errors;
        return runAdminCommand({"--db=" + databasePath().string(), "set-medals", "--player",
                                std::to_string(session.playerId), "--medals", std::to_string(medals)},
                               out, errors, kServerTime);
    }

    // The counts are chosen for their distances: B is 10 away from A, while C and D are both 500
    // away. Tests that name an expected opponent or medal total depend on these numbers.
    void setAllMedals() {
        for (const auto& [name, medals] :
             std::vector<std::pair<char, int>>{{'A', 1000}, {'B', 990}, {'C', 500}, {'D', 1500}})
            ASSERT_EQ(setMedals(player(name), medals), 0);
    }

    static rt::Value ids(std::vector<int64_t> values) {
        auto list = rt::Array::create();
        for (int64_t value : values)
            list->push(rt::Value::fromInteger(value));
        return rt::Value(list);
    }

    static rt::Value object(std::initializer_list<std::pair<const char*, rt::Value>> members) {
        auto result = rt::Object::create();
        for (const auto& [key, value] : members)
            result->set(key, value);
        return rt::Value(result);
    }

    // Returns the id of the offered player, or 0 when nobody is left. A search is not a mere read:
    // it records an offer that a raid can use and starts the offered player's view. The second
    // parameter is left out when nobody is excluded.
    int64_t search(const Session& session, std::vector<int64_t> excluded = {}) {
        std::vector<rt::Value> params{rt::Value(0)};
        if (!excluded.empty())
            params.push_back(ids(excluded));
        return static_cast<int64_t>(answer(session, "getRandomPvpOpponent", params).toNumber());
    }

    int64_t initBattle(const Session& attacker, const Session& defender) {
        // A raid on a player who was not offered is answered with 0, so the offer has to come
        // before the request. Tests about the offers themselves send the request without this
        // helper.
        offer(attacker, defender.playerId);
        return static_cast<int64_t>(
            answer(attacker, "initBattle",
                   {object({{"attackerId", rt::Value::fromInteger(attacker.playerId)},
                            {"defenderId", rt::Value::fromInteger(defender.playerId)}})})
                .toNumber());
    }

    // The defender id is that of the battle, also when the defender is the one reporting. The set
    // bits of the star rating count the stars: 1 is one star, 5 (binary 101) is two and 7 (binary
    // 111) is three.
    void report(const Session& session, int64_t defenderId, int64_t battleId, int stars, int lunar) {
        answer(session, "finalizeBattle",
               {object({{"defenderId", rt::Value::fromInteger(defenderId)},
                        {"battleId", rt::Value::fromInteger(battleId)},
                        {"starRating", rt::Value(stars)},
                        {"lunarStolen", rt::Value(lunar)}})});
    }

    // The answers used in these tests are 0 for a player who may be attacked, 1 for one under
    // attack, 2 for one who is playing and 3 for one with a shield.
    int64_t checkPvp(const Session& caller, const Session& target) {
        return static_cast<int64_t>(
            answer(caller, "checkPvp", {rt::Value::fromInteger(target.playerId)}).toNumber());
    }

    // The player object "getPlayerInfos" gives for the session's player.
    rt::Value info(const Session& caller, const Session& of) {
        const rt::ArrayPtr list = answer(caller, "getPlayerInfos", {ids({of.playerId})}).as<rt::Array>();
        // An EXPECT is used because the ASSERT macros need a function that returns void. A wrong
        // list gives null, so at(0) is not called on a missing or empty one.
        EXPECT_TRUE(list && list->length() == 1);
        return list && list->length() == 1 ? list->at(0) : rt::Value::null();
    }

    // Moves the server's clock ahead from where it stands, so calls add up: 61 and then 90 seconds
    // put it at kServerTime + 151. Nothing has to sleep to see an offer, a battle or a session run
    // out.
    void advanceClock(int64_t seconds) {
        const auto result = client().http().Post(
            "/__standin/clock", "{\"advance\": " + std::to_string(seconds) + "}", "application/json");
        ASSERT_TRUE(result && result->status == 200);
    }

    // Stores a main record for the player with these fields, as its client saves it.
    void storeMainRecord(const Session& session, int32_t level, int64_t shieldEnd) {
        auto data = rt::Object::create();
        data->set(std::string(io2::PlayerSaveData::kFieldLabelLevel), rt::Value(level));
        data->set(std::string(io2::PlayerSaveData::kFieldLabelShieldEndTime),
                  rt::Value::fromInteger(shieldEnd));
        // The record goes straight into the table, past the save services, so it must have the
        // form the server reads: the object is serialized into bytes and these are encoded as
        // Base64 text, under the player's id as path.
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(data));
        const auto database = openFile();
        const std::string path = std::to_string(session.playerId);
        database
            ->query(
                "INSERT INTO save_records (player_id, path_hash, path, version, app_version, data, updated) "
                "VALUES (?, ?, ?, 1, 1, ?, 0)",
                session.playerId, "h" + path, path, engine::FastBase64::encode(bytes))
            .run();
    }

private:
    std::vector<Session> m_Players;
};

TEST_F(PvpLedger, TheSearchOffersTheNearestMedalsNeverTheCallerAndNoExcludedOne) {
    setAllMedals();
    EXPECT_EQ(search(player('A')), player('B').playerId);
    // C (500 from A) and D (500 from A) tie: the lower id.
    EXPECT_EQ(search(player('A'), {player('B').playerId}), player('C').playerId);
    // The distances from B are 10 to A, 490 to C and 510 to D.
    EXPECT_EQ(search(player('B')), player('A').playerId);
    EXPECT_EQ(search(player('A'), {player('B').playerId, player('C').playerId, player('D').playerId}), 0);
    // The offers made above do not use up the players: each of the four still finds someone, and
    // never himself.
    for (char name : {'A', 'B', 'C', 'D'}) {
        const int64_t offered = search(player(name));
        EXPECT_NE(offered, player(name).playerId) << name;
        EXPECT_GT(offered, 0) << name;
    }
}

TEST_F(PvpLedger, AnOfferStartsTheOfferedPlayersView) {
    setAllMedals();
    EXPECT_EQ(answer(player('B'), "getLastViewTime"), rt::Value(0));
    // Without this step the view's start would equal kServerTime, and a time taken from the start
    // of the session could pass for it.
    advanceClock(7);
    ASSERT_EQ(search(player('A')), player('B').playerId);
    EXPECT_EQ(answer(player('B'), "getLastViewTime").toNumber(), static_cast<double>(kServerTime + 7));
    EXPECT_EQ(answer(player('A'), "getLastViewTime"), rt::Value(0));
}

TEST_F(PvpLedger, OnlyThePlayerAViewWasOfferedToEndsIt) {
    setAllMedals();
    ASSERT_EQ(search(player('A')), player('B').playerId);
    const rt::Value viewed = answer(player('B'), "getLastViewTime");
    ASSERT_NE(viewed, rt::Value(0));
    // The request names the viewed player, not the caller. C was never offered B, and B is the one
    // being viewed, so neither may end A's view and the time must stay as it was.
    for (char other : {'C', 'B'}) {
        answer(player(other), "setFinishedViewTime", {rt::Value::fromInteger(player('B').playerId)});
        EXPECT_EQ(answer(player('B'), "getLastViewTime"), viewed) << other;
    }
    answer(player('A'), "setFinishedViewTime", {rt::Value::fromInteger(player('B').playerId)});
    EXPECT_EQ(answer(player('B'), "getLastViewTime"), rt::Value(0));
}

TEST_F(PvpLedger, TheLeaderboardsListOnlyWhatTheLedgerCounted) {
    setAllMedals();
    // A takes 40 lunar from B; C's battle on D is never finished.
    report(player('A'), player('B').playerId, initBattle(player('A'), player('B')), 7, 40);
    // Left open on purpose: if a mere start counted, D would no longer stand at 1500 below.
    initBattle(player('C'), player('D'));
    // Owls: A leads, B only asked to join; Hawks: D.
    {
        // Written straight into the tables. Rank 7 stands for a request to join, so B's medals
        // must not count for the Owls, and the alliance without members must still be listed, with
        // 0 trophies.
        auto database = openFile();
        database->query("INSERT INTO alliances (id, name) VALUES (5, 'Owls'), (6, 'Hawks'), (7, 'Empty')")
            .run();
        for (const auto& [name, alliance, rank] :
             {std::tuple{'A', 5, 0}, std::tuple{'B', 5, 7}, std::tuple{'D', 6, 0}})
            database
                ->query("INSERT INTO alliance_members (player_id, alliance_id, rank) VALUES (?, ?, ?)",
                        player(name).playerId, int64_t{alliance}, int64_t{rank})
                .run();
    }
    // This service answers with several results at once, so the raw batch reply is unpacked here.
    // Its element 1 holds the entries of the calls, and the entry of the single call has seven
    // elements, of which 1 to 6 are checked below.
    const auto body = client().sendBatch(
        player('C'), StandinClient::batch({{"getLeaderboardTopPlayersAndAlliances", {rt::Value(false)}}}));
    ASSERT_TRUE(body);
    const rt::ArrayPtr reply = StandinClient::decodeReply(*body);
    ASSERT_TRUE(reply);
    const rt::ArrayPtr entry = reply->at(1).as<rt::Array>()->at(0).as<rt::Array>();
    ASSERT_TRUE(entry && entry->length() == 7) << *body;
    const auto idsOf = [](const rt::Value& list) {
        std::vector<int64_t> result;
        // Anything that is not an array gives no ids, which then fails the comparison with the
        // expected ones.
        if (const rt::ArrayPtr array = list.as<rt::Array>()) {
            for (const rt::Value& item : array->items())
                result.push_back(static_cast<int64_t>(item.get("player_id").toNumber()));
        }
        return result;
    };
    // A is the only player with stolen lunar, and the others are left out rather than listed with
    // 0.
    EXPECT_EQ(idsOf(entry->at(1)), (std::vector<int64_t>{player('A').playerId}));
    // Sorted by medals: D has 1500, A rises from 1000 to 1022, B falls from 990 to 968 and C keeps
    // 500.
    EXPECT_EQ(idsOf(entry->at(2)), (std::vector<int64_t>{player('D').playerId, player('A').playerId,
                                                         player('B').playerId, player('C').playerId}));
    ASSERT_TRUE(entry->at(2).as<rt::Array>());
    EXPECT_EQ(entry->at(2).as<rt::Array>()->at(0).get("medals").toNumber(), 1500) << "the unfinished battle";
    EXPECT_GT(entry->at(2).as<rt::Array>()->at(1).get("medals").toNumber(), 1000);
    const rt::ArrayPtr alliances = entry->at(3).as<rt::Array>();
    ASSERT_TRUE(alliances && alliances->length() == 3);
    EXPECT_EQ(alliances->at(0).get("name"), rt::Value("Hawks"));
    EXPECT_EQ(alliances->at(0).get("trophies").toNumber(), 1500);
    EXPECT_EQ(alliances->at(1).get("name"), rt::Value("Owls"));
    // Compared with A's entry in the player list instead of a fixed number; B's medals would make
    // the sum larger.
    EXPECT_EQ(alliances->at(1).get("trophies"), entry->at(2).as<rt::Array>()->at(1).get("medals"))
        << "A's alone";
    EXPECT_EQ(alliances->at(2).get("trophies").toNumber(), 0);
    EXPECT_EQ(alliances->at(0).get("enemy_alliance_id").toNumber(), -1);
    // The lists have to be present even though they are empty, so each is first checked to be an
    // array. The same goes for the rarities below.
    for (size_t index : {4u, 5u}) {
        ASSERT_TRUE(entry->at(index).as<rt::Array>()) << index;
        EXPECT_EQ(entry->at(index).as<rt::Array>()->length(), 0u) << "no challenge rankings: " << index;
    }
    const rt::ObjectPtr tournaments = entry->at(6).as<rt::Object>();
    ASSERT_TRUE(tournaments);
    for (const char* rarity : {"common", "uncommon", "rare", "elite", "epic", "legendary"}) {
        ASSERT_TRUE(tournaments->get(rarity).as<rt::Array>()) << rarity;
        EXPECT_EQ(tournaments->get(rarity).as<rt::Array>()->length(), 0u) << rarity;
    }
}

TEST_F(PvpLedger, RaidsOnlyOnOfferedUnshieldedPlayersRevengesOnlyForSufferedRaids) {
    setAllMedals();
    // Unlike initBattle() this makes no offer, so each step below decides itself whether one
    // exists. Type 1 is a raid and type 2 a revenge.
    const auto start = [this](const Session& attacker, const Session& defender, int type) {
        return static_cast<int64_t>(
            answer(attacker, "initBattle",
                   {object({{"attackerId", rt::Value::fromInteger(attacker.playerId)},
                            {"defenderId", rt::Value::fromInteger(defender.playerId)},
                            {"battleType", rt::Value(type)}})})
                .toNumber());
    };
    EXPECT_EQ(start(player('A'), player('B'), 1), 0) << "no search offered B";
    ASSERT_EQ(search(player('A')), player('B').playerId);
    const int64_t raid = start(player('A'), player('B'), 1);
    ASSERT_GT(raid, 0);
    EXPECT_EQ(start(player('A'), player('B'), 1), raid) << "the re-send is the same raid";
    report(player('A'), player('B').playerId, raid, 1, 10);
    EXPECT_EQ(start(player('A'), player('B'), 1), 0) << "an offer begins one raid";

    // An offer past its hold of 30 seconds (and the request's way) begins none.
    ASSERT_EQ(search(player('D'), {player('A').playerId, player('B').playerId}), player('C').playerId);
    // The 36 seconds go past both the hold of 30 and the extra allowed for the request's way.
    advanceClock(36);
    EXPECT_EQ(start(player('D'), player('C'), 1), 0);

    // A shielded player is refused even when offered.
    storeMainRecord(player('C'), 12, kServerTime + 100000);
    offer(player('A'), player('C').playerId);
    EXPECT_EQ(start(player('A'), player('C'), 1), 0);
    EXPECT_EQ(start(player('A'), player('C'), 2), 0);

    // B suffered A's raid: one revenge, once; C suffered none from A.
    EXPECT_EQ(start(player('C'), player('A'), 2), 0);
    // The roles are turned round, B now attacking A, and no search has offered A to B: the raid
    // suffered takes the place of the offer.
    const int64_t revenge = start(player('B'), player('A'), 2);
    ASSERT_GT(revenge, 0);
    EXPECT_EQ(start(player('B'), player('A'), 2), revenge) << "the re-send is the same revenge";
    // Reported without a star, which shows that a lost revenge uses up the claim as well.
    report(player('B'), player('A').playerId, revenge, 0, 0);
    EXPECT_EQ(start(player('B'), player('A'), 2), 0) << "that raid is avenged";
}

TEST_F(PvpLedger, TheFirstReportOfARaidMovesBothByTheMedalsHeldAtItsStart) {
    setAllMedals();
    const int64_t battle = initBattle(player('A'), player('B'));
    ASSERT_GT(battle, 0);
    // Medals changed after the start do not change the stake.
    ASSERT_EQ(setMedals(player('B'), 995), 0);
    // Back to the count held at the start, so the expected totals follow from 1000 and 990 with a
    // stake of 22: A goes to 1022 and B to 968.
    ASSERT_EQ(setMedals(player('B'), 990), 0);
    report(player('A'), player('B').playerId, battle, 7, 300);
    EXPECT_EQ(info(player('C'), player('A')).get("medals").toNumber(), 1022);
    EXPECT_EQ(info(player('C'), player('B')).get("medals").toNumber(), 968);
    EXPECT_EQ(info(player('C'), player('A')).get("lunarJacked").toNumber(), 300);
    report(player('A'), player('B').playerId, battle, 7, 300);
    // The defender's report of no star would count as a loss for A if it were taken; the first
    // report has already settled the battle.
    report(player('B'), player('B').playerId, battle, 0, 0);
    EXPECT_EQ(info(player('C'), player('A')).get("medals").toNumber(), 1022) << "a second report";
    EXPECT_EQ(info(player('C'), player('B')).get("medals").toNumber(), 968);
    EXPECT_EQ(info(player('C'), player('A')).get("lunarJacked").toNumber(), 300);
}

TEST_F(PvpLedger, StarsScaleAWinAndALossTakesNoMoreThanEitherHas) {
    // One battle of A on B: the medals both hold at its start, the star bits reported, who
    // reports, and the medals both must have afterwards.
    struct Case {
        const char* name;
        int attackerMedals, defenderMedals, stars;
        bool defenderCloses;
        int attackerAfter, defenderAfter;
    };
    // Equal medals: a win is 24 (one star 12, two 18), a loss -24.
    const Case cases[] = {
        {"no star", 100, 100, 0, false, 76, 124},
        {"one star", 100, 100, 1, false, 112, 88},
        {"two stars", 100, 100, 5, false, 118, 82},
        {"three stars", 100, 100, 7, false, 124, 76},
        {"loss beyond the medals", 10, 10, 0, false, 0, 20},
        {"win beyond the defender's", 30, 10, 7, false, 50, 0},
        {"closed by the defender", 100, 100, 0, true, 76, 124},
    };
    // Both counts are set anew for each row, so no result leaks into the next. Each battle is also
    // reported before the following one starts, because a repeated start would only give back the
    // raid still running. In the row with 10 medals each, A loses 10 instead of 24 and B gains
    // just those 10. In the row with 30 and 10, A gains 20 while B stops at 0.
    for (const Case& row : cases) {
        ASSERT_EQ(setMedals(player('A'), row.attackerMedals), 0);
        ASSERT_EQ(setMedals(player('B'), row.defenderMedals), 0);
        const int64_t battle = initBattle(player('A'), player('B'));
        // The defender may close only once the attacker's time to report has passed.
        if (row.defenderCloses)
            advanceClock(151);
        // Whoever reports, the defender named is B. When B closes the battle with no star, it
        // counts as a lost attack, 76 to 124, just as if A had reported it.
        report(row.defenderCloses ? player('B') : player('A'), player('B').playerId, battle, row.stars, 0);
        EXPECT_EQ(info(player('C'), player('A')).get("medals").toNumber(), row.attackerAfter) << row.name;
        EXPECT_EQ(info(player('C'), player('B')).get("medals").toNumber(), row.defenderAfter) << row.name;
    }
}

TEST_F(PvpLedger, ChallengeAndTournamentBattlesLeaveTheLedger) {
    setAllMedals();
    // These types start without an offer, so the request is sent directly. The three stars and 50
    // lunar reported would show in the ledger if such a battle counted.
    for (int type : {3, 4}) {
        const int64_t battle =
            static_cast<int64_t>(answer(player('A'), "initBattle",
                                        {object({{"attackerId", rt::Value::fromInteger(player('A').playerId)},
                                                 {"defenderId", rt::Value::fromInteger(player('B').playerId)},
                                                 {"battleType", rt::Value(type)}})})
                                     .toNumber());
        ASSERT_GT(battle, 0);
        report(player('A'), player('B').playerId, battle, 7, 50);
    }
    EXPECT_EQ(info(player('C'), player('A')).get("medals").toNumber(), 1000);
    EXPECT_EQ(info(player('C'), player('A')).get("lunarJacked").toNumber(), 0);
}

TEST_F(PvpLedger, TheCheckSaysShieldThenUnderAttackThenPlaying) {
    setAllMedals();
    // Everybody just started a session: playing.
    EXPECT_EQ(checkPvp(player('D'), player('B')), 2);
    ASSERT_GT(initBattle(player('C'), player('B')), 0);
    // B's session is still fresh, so this also shows that being under attack comes before playing.
    EXPECT_EQ(checkPvp(player('D'), player('B')), 1);
    // The attacker's own battle does not count against him.
    EXPECT_EQ(checkPvp(player('C'), player('B')), 2);
    // The search skips a player under attack.
    EXPECT_NE(search(player('A')), player('B').playerId);
    // After 61 seconds without a request B no longer counts as playing, which leaves the battle as
    // the one reason for the answer.
    advanceClock(61);
    EXPECT_EQ(checkPvp(player('D'), player('B')), 1) << "the battle still runs";
    // The clock is now 151 seconds past the start of the battle, the same span after which a
    // defender may close one.
    advanceClock(90);
    EXPECT_EQ(checkPvp(player('D'), player('B')), 0) << "the battle is over, B is idle";
    // Any answer will do here: the request itself makes B active again.
    answer(player('B'), "getLastViewTime");
    EXPECT_EQ(checkPvp(player('D'), player('B')), 2);
    // The shield is set from the advanced clock, 151 seconds on, and has 600 left to run. B is
    // playing as well, so the 3 shows that the shield is reported first.
    storeMainRecord(player('B'), 12, kServerTime + 151 + 600);
    EXPECT_EQ(checkPvp(player('D'), player('B')), 3);
    EXPECT_NE(search(player('A')), player('B').playerId);
}

TEST_F(PvpLedger, AnIdlePlayerWithoutBattleMayBeAttacked) {
    advanceClock(61);
    EXPECT_EQ(checkPvp(player('D'), player('B')), 0);
    // An id that belongs to nobody gets the same 0 as an idle player, not an error.
    const rt::Value unknown = answer(player('D'), "checkPvp", {rt::Value(999999)});
    EXPECT_EQ(unknown.toNumber(), 0);
}

TEST_F(PvpLedger, PlayerObjectsShowTheLedgerNameAndLevel) {
    setAllMedals();
    client().setPlayer({{"playerId", player('B').playerId}, {"name", "Bea"}});
    storeMainRecord(player('B'), 17, 0);
    // Four entries with one unknown id and one repeat must give two objects, in the order asked:
    // B, then D.
    const rt::ArrayPtr list =
        answer(player('A'), "getPlayerInfos",
               {ids({player('B').playerId, 999999, player('B').playerId, player('D').playerId})})
            .as<rt::Array>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 2u) << "unknown ids are left out, each player once";
    const rt::Value b = list->at(0);
    EXPECT_EQ(b.get("player_id").toNumber(), player('B').playerId);
    EXPECT_EQ(b.get("username"), rt::Value("Bea"));
    EXPECT_EQ(b.get("level").toNumber(), 17);
    EXPECT_EQ(b.get("medals").toNumber(), 990);
    EXPECT_EQ(b.get("lunarJacked").toNumber(), 0);
    EXPECT_EQ(list->at(1).get("medals").toNumber(), 1500);
    EXPECT_EQ(list->at(1).get("level").toNumber(), 0) << "no main record";
    // No list, or a list of no ids, gives no players.
    EXPECT_EQ(answer(player('A'), "getPlayerInfos").as<rt::Array>()->length(), 0u);
    EXPECT_EQ(answer(player('A'), "getPlayerInfos", {rt::Value("5")}).as<rt::Array>()->length(), 0u);
}

TEST_F(PvpLedger, TheAdminCommandSetsMedalsAndRefusesBadCounts) {
    std::ostringstream out;
    std::ostringstream errors;
    const std::string db = "--db=" + databasePath().string();
    const std::string id = std::to_string(player('A').playerId);
    // Exit code 2 is for counts that cannot be used: a negative one, a word, nothing at all, and
    // 2147483648, which is one more than a signed 32-bit integer holds.
    for (const char* medals : {"-1", "many", "2147483648", ""})
        EXPECT_EQ(
            runAdminCommand({db, "set-medals", "--player", id, "--medals", medals}, out, errors, kServerTime),
            2)
            << medals;
    // A well-formed command for a player who does not exist ends with 1, apart from the 2 for bad
    // arguments.
    EXPECT_EQ(
        runAdminCommand({db, "set-medals", "--player", "999999", "--medals", "5"}, out, errors, kServerTime),
        1);
    EXPECT_EQ(runAdminCommand({db, "set-medals", "--player", id, "--medals", "42"}, out, errors, kServerTime),
              0);
    // Read through the service, which shows that the server sees what the command wrote to the
    // file.
    EXPECT_EQ(info(player('B'), player('A')).get("medals").toNumber(), 42);
}

} // namespace
} // namespace standin::test
