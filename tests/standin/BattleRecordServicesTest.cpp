// The battles table: battles registered, reported once, and read back as the
// client reads them. The record texts are real ones: tests/data/battle/record.txt
// (fought by battlerun), whose replay the battlerun tests check.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "game/battle/BattleRecordData.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/Database.h"
#include "standin/Statement.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace standin::test {
namespace {

// Tests act through the services and read battles back with stored(), so both ends of a check go
// over the client's path. The helpers write to the database directly only for what a service call
// does not give at once: a raid suffered in the past, or a battle registered some seconds ago.
class BattleRecordServices : public StandinFixture {
protected:
    // Opened in binary so that no line-end translation changes a byte. A file that cannot be
    // opened gives an empty string and no error, so tests check the text or what is parsed from it
    // before relying on it.
    static std::string recordText() {
        std::ifstream file(vex::test::testDataFolder() / "battle" / "record.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static rt::Value object(std::initializer_list<std::pair<const char*, rt::Value>> members) {
        auto result = rt::Object::create();
        for (const auto& [key, value] : members)
            result->set(key, value);
        return rt::Value(result);
    }

    // Ids travel as doubles, which is exact up to 2^53. Comparisons in the tests therefore cast
    // the expected id to double as well.
    static rt::Value id(int64_t value) { return rt::Value(static_cast<double>(value)); }

    // Takes doubles, not integers, so that a test can also ask for an id such as 1.5.
    static rt::Value idList(std::initializer_list<double> ids) {
        auto list = rt::Array::create();
        for (double value : ids)
            list->push(rt::Value(value));
        return rt::Value(list);
    }

    // A raid is begun on a player the search offered, a revenge on a raid suffered: both are made here first.
    int64_t initBattle(const Session& session, int64_t attacker, int64_t defender, std::optional<int> type = {}) {
        // A request without a type is treated like type 1, so it needs the offer too. The test for
        // an empty type comes first because it guards the dereference.
        if (!type || *type == 1)
            offer(session, defender);
        // The roles are swapped: the defender is stored as attacker of a finalized raid on the
        // attacker, 1000 seconds before the server time. That is the raid the revenge answers.
        if (type && *type == 2)
            openFile()
                ->query("INSERT INTO battles (type, attacker_id, defender_id, battle_time, finalized) VALUES (1, ?, "
                        "?, ?, 1)",
                        defender, attacker, kServerTime - 1000)
                .run();
        // Without a type the member is left out altogether, not sent as null, so the service's own
        // default is exercised.
        rt::Value request = type ? object({{"attackerId", id(attacker)}, {"defenderId", id(defender)},
                                           {"battleType", rt::Value(*type)}})
                                 : object({{"attackerId", id(attacker)}, {"defenderId", id(defender)}});
        // Callers take a result above 0 as the new battle's id and anything else as a refusal.
        return static_cast<int64_t>(answer(session, "initBattle", {request}).toNumber());
    }

    // Moves the battle's registration the seconds back in time.
    void age(int64_t battleId, int64_t seconds) {
        // Counted from kServerTime, the time a new registration is stamped with: 151 makes the
        // battle 151 seconds old.
        openFile()
            ->query("UPDATE battles SET battle_time = ? WHERE id = ?", kServerTime - seconds, battleId)
            .run();
    }

    // Null unless exactly one record comes back for the id. The session matters, since the record
    // is read as that player.
    rt::Value stored(const Session& session, int64_t battleId) {
        const rt::ArrayPtr records =
            answer(session, "getBattleRecords", {idList({static_cast<double>(battleId)})}).as<rt::Array>();
        return records && records->length() == 1 ? records->at(0) : rt::Value::null();
    }
};

// The session is the attacker's in all rows and only the ids and type in the request vary. Types 3
// and 4 may go without a defender (id 0), while a raid with defender 0 is refused.
TEST_F(BattleRecordServices, OnlyTheSessionsPlayerRegistersBattlesOnOthers) {
    const Session attacker = client().start("attacker-uuid");
    const Session defender = client().start("defender-uuid");
    const struct {
        const char* name;
        int64_t attackerId;
        int64_t defenderId;
        // Empty means that the request names no type. Such a battle must read back as type 1.
        std::optional<int> type;
        bool accepted;
    } cases[] = {
        {"a raid", attacker.playerId, defender.playerId, {}, true},
        {"a revenge", attacker.playerId, defender.playerId, 2, true},
        {"on oneself", attacker.playerId, attacker.playerId, {}, false},
        {"for another attacker", defender.playerId, attacker.playerId, {}, false},
        {"on nobody stored", attacker.playerId, 999999, {}, false},
        {"a raid on no one", attacker.playerId, 0, 1, false},
        {"a challenge on no one", attacker.playerId, 0, 3, true},
        {"a tournament battle", attacker.playerId, 0, 4, true},
        {"an unknown type", attacker.playerId, defender.playerId, 5, false},
    };
    for (const auto& row : cases) {
        const int64_t battleId = initBattle(attacker, row.attackerId, row.defenderId, row.type);
        // EXPECT rather than ASSERT, so one wrong row is reported by name and the remaining rows
        // still run.
        EXPECT_EQ(battleId > 0, row.accepted) << row.name;
        if (battleId > 0) {
            const rt::Value record = stored(attacker, battleId);
            EXPECT_EQ(record.get("battleType").toInt32(), row.type.value_or(1)) << row.name;
            EXPECT_EQ(record.get("battleTime").toNumber(), static_cast<double>(kServerTime));
            // Until a report arrives the battle is open and its record is null, not an empty text.
            EXPECT_EQ(record.get("finalized").toInt32(), 0);
            EXPECT_TRUE(record.get("record").isNull());
        }
    }
}

// Replies to finalizeBattle are not looked at; what counts is the row read back after each call.
TEST_F(BattleRecordServices, TheAttackersFirstReportIsKeptAndTheDefenderOnlyClosesUnreportedBattles) {
    const Session attacker = client().start("attacker-uuid");
    const Session defender = client().start("defender-uuid");
    const Session stranger = client().start("stranger-uuid");
    const std::string text = recordText();
    // With an empty text the byte-for-byte comparison below would prove nothing about real
    // records.
    ASSERT_FALSE(text.empty());

    const int64_t reported = initBattle(attacker, attacker.playerId, defender.playerId);
    const rt::Value report = object({{"defenderId", id(defender.playerId)}, {"battleId", id(reported)},
                                     {"starRating", rt::Value(3)}, {"lunarStolen", rt::Value(40)},
                                     {"lunarPercent", rt::Value(0.4)}, {"recordString", rt::Value(text)}});
    answer(stranger, "finalizeBattle", {report});
    EXPECT_EQ(stored(attacker, reported).get("finalized").toInt32(), 0) << "a stranger's report";
    answer(attacker, "finalizeBattle", {report});
    // A second report with other stars and another text, then the defender's zero report: neither
    // may replace the 3 stars, the 40 or the record already stored.
    answer(attacker, "finalizeBattle",
           {object({{"battleId", id(reported)}, {"starRating", rt::Value(7)}, {"recordString", rt::Value("x")}})});
    answer(defender, "finalizeBattle",
           {object({{"defenderId", id(defender.playerId)}, {"battleId", id(reported)}, {"starRating", rt::Value(0)},
                    {"lunarStolen", rt::Value(0)}})});
    const rt::Value kept = stored(defender, reported);
    EXPECT_EQ(kept.get("starRating").toInt32(), 3);
    EXPECT_EQ(kept.get("lunarStolen").toInt32(), 40);
    EXPECT_EQ(kept.get("finalized").toInt32(), 1);
    EXPECT_EQ(kept.get("record"), rt::Value(text)) << "byte for byte";

    const int64_t closed = initBattle(attacker, attacker.playerId, defender.playerId);
    // 151 seconds is past the attacker's time to report, so age cannot be why the next report is
    // refused. The one star is the only difference from the report that closes the battle
    // afterwards.
    age(closed, 151);
    answer(defender, "finalizeBattle",
           {object({{"defenderId", id(defender.playerId)}, {"battleId", id(closed)}, {"starRating", rt::Value(1)},
                    {"lunarStolen", rt::Value(0)}})});
    EXPECT_EQ(stored(defender, closed).get("finalized").toInt32(), 0) << "a defender claiming stars";
    answer(defender, "finalizeBattle",
           {object({{"defenderId", id(defender.playerId)}, {"battleId", id(closed)}, {"starRating", rt::Value(0)},
                    {"lunarStolen", rt::Value(0)}})});
    EXPECT_EQ(stored(defender, closed).get("finalized").toInt32(), 1);
    answer(attacker, "finalizeBattle", {report});
    EXPECT_EQ(stored(defender, closed).get("starRating").toInt32(), 0) << "the attacker came too late";

    // A malformed text is dropped; the result is kept.
    for (const std::string& bad : {std::string("not a record"), std::string("eJzLSM3JyVcozy/KSQEAGgQEXQ==")}) {
        // A new battle for each text, because a finalized battle takes no second report.
        const int64_t battleId = initBattle(attacker, attacker.playerId, defender.playerId);
        answer(attacker, "finalizeBattle",
               {object({{"battleId", id(battleId)}, {"starRating", rt::Value(1)}, {"recordString", rt::Value(bad)}})});
        const rt::Value record = stored(attacker, battleId);
        EXPECT_EQ(record.get("finalized").toInt32(), 1);
        EXPECT_EQ(record.get("starRating").toInt32(), 1);
        EXPECT_TRUE(record.get("record").isNull());
    }
}

// With 52 raids and a log of 50, the two oldest fall out: entry 0 is raids[51] and entry 49 is
// raids[51 - 49], which is raids[2].
TEST_F(BattleRecordServices, TheLogHoldsRaidsOnThePlayerNewestFirst) {
    const Session attacker = client().start("attacker-uuid");
    const Session defender = client().start("defender-uuid");
    std::vector<int64_t> raids;
    // Each raid reported before the next begins.
    for (int i = 0; i < 52; ++i) {
        raids.push_back(initBattle(attacker, attacker.playerId, defender.playerId));
        // A battle id alone is enough for the attacker's report to be sent; stars and record are
        // left out.
        answer(attacker, "finalizeBattle", {object({{"battleId", id(raids.back())}})});
    }
    // These two battles are newer than the raids. Were the defender's own raid or the type 3
    // battle listed, entry 0 would not be raids.back().
    initBattle(defender, defender.playerId, attacker.playerId);
    initBattle(attacker, attacker.playerId, 0, 3);
    const rt::ArrayPtr log = answer(defender, "getBattleLog").as<rt::Array>();
    ASSERT_TRUE(log);
    ASSERT_EQ(log->length(), 50u);
    EXPECT_EQ(log->at(0).get("battleId").toNumber(), static_cast<double>(raids.back()));
    EXPECT_EQ(log->at(49).get("battleId").toNumber(), static_cast<double>(raids[2]));
    EXPECT_EQ(log->at(0).get("defenderId").toNumber(), static_cast<double>(defender.playerId));

    const rt::ArrayPtr theirs = answer(attacker, "getBattleLog").as<rt::Array>();
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->length(), 1u) << "only the raid on the attacker";

    // The unknown id and the fractional one are passed over without failing the request. The two
    // raids found are the ones the log cut off, so records stay readable by id beyond the log's
    // 50.
    const rt::ArrayPtr records =
        answer(attacker, "getBattleRecords",
               {idList({static_cast<double>(raids[1]), 999999, static_cast<double>(raids[0]), 1.5})})
            .as<rt::Array>();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->length(), 2u);
    EXPECT_EQ(records->at(0).get("battleId").toNumber(), static_cast<double>(raids[1]));
    EXPECT_EQ(records->at(1).get("battleId").toNumber(), static_cast<double>(raids[0]));
}

// Three accepted calls leave two rows, one per player. The repeated report still answers true, so
// a client that sends again sees no error; a message id that is not a number answers false.
TEST_F(BattleRecordServices, AReportIsStoredOncePerPlayerAndMessage) {
    const Session first = client().start("reporter-one");
    const Session second = client().start("reporter-two");
    EXPECT_EQ(answer(first, "flagGlobalChatMessage", {rt::Value(77)}), rt::Value(true));
    EXPECT_EQ(answer(first, "flagGlobalChatMessage", {rt::Value(77)}), rt::Value(true));
    EXPECT_EQ(answer(second, "flagGlobalChatMessage", {rt::Value(77)}), rt::Value(true));
    EXPECT_EQ(answer(first, "flagGlobalChatMessage", {rt::Value("x")}), rt::Value(false));
    Statement row = openFile()->query("SELECT COUNT(*) FROM chat_reports WHERE message_id = 77");
    // step() moves to the result row, which must be there before a column is read.
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnInt(0), 2);
}

// The limit is 150 seconds inclusive: at 149 the defender's report changes nothing, at 150 it
// closes the battle.
TEST_F(BattleRecordServices, TheDefenderClosesOnlyAfterTheAttackersTimeToReport) {
    const Session attacker = client().start("attacker-uuid");
    const Session defender = client().start("defender-uuid");
    const struct {
        int64_t age;
        bool closes;
    } cases[] = {{0, false}, {10, false}, {149, false}, {150, true}, {151, true}, {3600, true}};
    for (const auto& row : cases) {
        const int64_t battleId = initBattle(attacker, attacker.playerId, defender.playerId);
        age(battleId, row.age);
        answer(defender, "finalizeBattle",
               {object({{"defenderId", id(defender.playerId)}, {"battleId", id(battleId)}})});
        EXPECT_EQ(stored(defender, battleId).get("finalized").toInt32(), row.closes ? 1 : 0) << row.age;
        // The attacker reports after the defender in each row. A battle the defender closed keeps
        // 0 stars; one left open still takes the attacker's 2, as at 149 seconds.
        answer(attacker, "finalizeBattle",
               {object({{"battleId", id(battleId)}, {"starRating", rt::Value(2)}})});
        EXPECT_EQ(stored(defender, battleId).get("starRating").toInt32(), row.closes ? 0 : 2) << row.age;
    }
}

// The bound lies between 2730 ticks, still kept, and 2731, dropped. Dropping concerns the record
// text alone: the battle is finalized in all four rows.
TEST_F(BattleRecordServices, ARecordPastWhatItsBattleCanReachIsDropped) {
    const Session attacker = client().start("attacker-uuid");
    const Session defender = client().start("defender-uuid");
    game::battle::BattleRecordData::init();
    const auto original = game::battle::BattleRecordData::toRecord(recordText());
    ASSERT_TRUE(original);
    const struct {
        // The first row copies the real end time before the loop overwrites it, and shows that a
        // record merely decoded and encoded again is kept.
        int32_t endTicks;
        bool kept;
    } cases[] = {{original->m_EndTime, true}, {2730, true}, {2731, false}, {1000000, false}};
    for (const auto& row : cases) {
        // Only the end time changes; the rest of the record stays as fought, so a dropped text can
        // be put down to its length in ticks.
        original->m_EndTime = row.endTicks;
        const std::string text = game::battle::BattleRecordData::toString(*original);
        const int64_t battleId = initBattle(attacker, attacker.playerId, defender.playerId);
        answer(attacker, "finalizeBattle",
               {object({{"battleId", id(battleId)},
                        {"starRating", rt::Value(1)},
                        {"recordString", rt::Value(text)}})});
        const rt::Value record = stored(attacker, battleId);
        EXPECT_EQ(record.get("finalized").toInt32(), 1) << row.endTicks;
        EXPECT_EQ(record.get("record").isNull(), !row.kept) << row.endTicks;
    }
}

} // namespace
} // namespace standin::test
