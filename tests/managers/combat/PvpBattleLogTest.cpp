// The battle log with its unreported raids, records fetched in batches, the
// medal change of a record and the player summaries of replays.
#include "managers/combat/PvpManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::PlayerInfoManager;
using managers::PvpManager;
using managers::TimeManager;
using managers::TransactionManager;

constexpr double kPvpBattleLogServerStart = 500000;

// Stands in for the game side of the battle log and keeps what the manager tells it. The local
// player is 1, the same id pvpLogRecord gives the defender, so the listed records are raids on the
// local player.
class FakePvpLogGame : public managers::PvpPlayerServices {
public:
    int32_t localPlayerId() override { return 1; }
    void adjustMedals(int32_t change) override { credited.push_back(change); }
    void battleLogUpdated() override { ++updates; }

    // One entry for each adjustMedals call in call order, so a raid credited twice shows as an
    // extra entry and not as a larger sum.
    std::vector<int32_t> credited;
    int updates = 0;
};

// A raid by player 2 on player 1, in the shape the server sends it. With the default medals both
// sides are equal, which makes a failed attack worth 24 to the defender.
rt::Value pvpLogRecord(int32_t id, int32_t time, bool finalized, int32_t attackerMedals = 1000,
                       int32_t defenderMedals = 1000) {
    auto object = rt::Object::create();
    object->set("battleId", rt::Value(id));
    object->set("attackerId", rt::Value(2));
    object->set("defenderId", rt::Value(1));
    object->set("attackerMedals", rt::Value(attackerMedals));
    object->set("defenderMedals", rt::Value(defenderMedals));
    object->set("battleTime", rt::Value(time));
    // Sent as a number and not as a boolean, because the conversion compares the field with 1.
    object->set("finalized", rt::Value(finalized ? 1 : 0));
    return rt::Value(object);
}

// Takes the entries by value so that they can be moved into the list; a caller that still needs
// its vector passes a copy.
rt::Value pvpLogList(std::vector<rt::Value> entries) {
    auto list = rt::Array::create();
    for (rt::Value& entry : entries)
        list->push(std::move(entry));
    return rt::Value(list);
}

// Reduces records to their ids, in order. A null record becomes -99, so a hole in the list fails
// the comparison instead of crashing the test.
std::vector<int32_t> pvpLogIds(const PvpManager::Records& records) {
    std::vector<int32_t> ids;
    for (const auto& record : records)
        ids.push_back(record ? record->m_Id : -99);
    return ids;
}

// Runs the manager against scripted answers. A test fills `answers`, calls the manager, lets time
// pass with runFor, and then compares `sent`, the fake game and the manager's own state.
class PvpBattleLogTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        TimeManager::init();
        // Set after TimeManager::init, and far above the small battle times (100 to 300) used in
        // the tests, so those battles count as long over.
        TimeManager::setServerTime(kPvpBattleLogServerStart);
        game = std::make_shared<FakePvpLogGame>();
        managers::PvpPlayerServices::set(game);
        // Each service is answered from `answers` (the front one, used up,
        // when there are several), and every request is written down.
        vex::test::answerTransactions(*fake, [this](const std::string& name, const rt::ArrayPtr& params) {
            // Only the first parameter is written down; a request without parameters is logged
            // with an undefined value in its place.
            sent.push_back(name + " " + describe(params->length() > 0 ? params->at(0) : rt::Value()));
            return std::vector<rt::Value>{vex::test::takeAnswer(answers, name)};
        });
    }
    // The managers keep static state, and the callbacks they hold may refer to locals of the
    // finished test, so they are reset before the base fixture goes down.
    void TearDown() override {
        PvpManager::reset();
        PlayerInfoManager::reset();
        managers::PvpPlayerServices::set(nullptr);
        TimeManager::reset();
        ManagerTest::TearDown();
    }

    // Turns a parameter into text that can be compared: a list as "[7,9]", an object as
    // "{battleId=5 starRating=0}", anything else through its own toString.
    static std::string describe(const rt::Value& value) {
        if (const rt::ArrayPtr list = value.as<rt::Array>()) {
            std::string text;
            for (const rt::Value& item : list->items())
                text += (text.empty() ? "" : ",") + item.toString();
            return "[" + text + "]";
        }
        if (const rt::ObjectPtr object = value.as<rt::Object>()) {
            std::string text;
            // The fixed list of keys makes the text independent of the order in which the object
            // holds its fields. Fields that are not set are left out, and a field not named here
            // does not show up at all.
            for (const char* key : {"defenderId", "battleId", "starRating", "lunarStolen", "recordString"}) {
                const rt::Value field = object->get(key);
                if (!field.isUndefined())
                    text += std::string(text.empty() ? "" : " ") + key + "=" + field.toString();
            }
            return "{" + text + "}";
        }
        return value.toString();
    }

    // Advances the clock in steps of 250 ms, so 500 gives two steps, and a remainder below 250 is
    // dropped. Requests queued by a test go out and are answered in here.
    void runFor(int milliseconds) {
        for (int step = 0; step < milliseconds / 250; ++step) {
            clock->advance(250);
            // The frame and the second timer run between the two transaction stages, so what they
            // queue is already there when the second stage of the same step runs.
            TransactionManager::updateStage0();
            runFrames(1);
            TimeManager::update();
            TransactionManager::updateStage1();
        }
    }

    size_t countSent(const std::string& prefix) const {
        size_t count = 0;
        // rfind with position 0 can match only at the start of the line, which makes this a
        // starts-with test. "finalizeBattle" counts every closing, while a longer prefix with the
        // battle id counts those of one raid.
        for (const std::string& line : sent)
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    // The server's clock in whole seconds, the unit of battleTime; the fraction is cut off.
    int32_t now() const { return static_cast<int32_t>(TimeManager::getServerTime()); }

    std::shared_ptr<FakePvpLogGame> game;
    std::map<std::string, std::deque<rt::Value>> answers;
    std::vector<std::string> sent;
};

TEST_F(PvpBattleLogTest, TheLogIsKeptNewestFirstAndAReplyWithoutAListKeepsIt) {
    // The list arrives unsorted (times 100, 300, 200), so the order 3, 2, 1 can come only from the
    // manager's sorting. The second answer is a plain number, which must not empty the log.
    answers["getBattleLog"] = {
        pvpLogList({pvpLogRecord(1, 100, true), pvpLogRecord(3, 300, true), pvpLogRecord(2, 200, true)}),
        rt::Value(1)};
    PvpManager::loadBattleLog();
    runFor(500);
    EXPECT_EQ(pvpLogIds(PvpManager::battleLog()), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(game->updates, 1);
    // The limit itself is excluded: battle 2 at exactly 200 is left out and only battle 3 remains.
    const auto after200 = PvpManager::getBattleRecordsAfterTime(200);
    ASSERT_TRUE(after200);
    EXPECT_EQ(pvpLogIds(*after200), (std::vector<int32_t>{3}));
    // With no later battle the result is null and not an empty list, so callers have to test it
    // before use.
    EXPECT_FALSE(PvpManager::getBattleRecordsAfterTime(300));
    // All three records came finalized, so nothing is credited and no raid is closed.
    EXPECT_TRUE(game->credited.empty());
    EXPECT_EQ(countSent("finalizeBattle"), 0u);

    PvpManager::loadBattleLog();
    runFor(500);
    EXPECT_EQ(pvpLogIds(PvpManager::battleLog()), (std::vector<int32_t>{3, 2, 1}));
    // The game is told about the second reply too, although the log did not change.
    EXPECT_EQ(game->updates, 2);
}

TEST_F(PvpBattleLogTest, ARepeatedBattleIsShownAndCountedOnce) {
    std::vector<rt::Value> repeated;
    // Twenty copies of battle 7 and one battle 8 make 21 entries, of which two distinct ids may
    // remain.
    for (int copy = 0; copy < 20; ++copy)
        repeated.push_back(pvpLogRecord(7, 300, true, 1000, 1000));
    repeated.push_back(pvpLogRecord(8, 200, true));
    answers["getBattleLog"] = {pvpLogList(std::move(repeated)), rt::Value(1)};
    PvpManager::loadBattleLog();
    runFor(500);
    EXPECT_EQ(pvpLogIds(PvpManager::battleLog()), (std::vector<int32_t>{7, 8})) << "shown once";
    // The login report counts the medals of each battle once.
    const auto report = PvpManager::getBattleRecordsAfterTime(100);
    ASSERT_TRUE(report);
    // Both battle times, 300 and 200, lie after 100, so a size of 2 shows that the copies are gone
    // from the stored log and not merely from the time filter.
    ASSERT_EQ(report->size(), 2u);
}

TEST_F(PvpBattleLogTest, AnUnreportedRaidIsClosedOnceAndOnlyWhenItCannotStillBeRunning) {
    // The two raids lie on either side of the 150 seconds a battle may last: 200 seconds ago is
    // over, 100 seconds ago may still be running.
    const int32_t old = now() - 200;
    const int32_t recent = now() - 100;
    answers["getBattleLog"] = {pvpLogList({pvpLogRecord(5, old, false), pvpLogRecord(6, recent, false)})};
    PvpManager::loadBattleLog();
    runFor(500);
    // The local player defended at 1000 against 1000 medals and the attacker has no stars, so the
    // defence is worth 24. Only battle 5 is credited.
    EXPECT_EQ(game->credited, (std::vector<int32_t>{24}));
    EXPECT_EQ(countSent("finalizeBattle"), 1u);
    // The raid is closed with no stars and nothing stolen, which matches the credit for a
    // successful defence.
    EXPECT_EQ(countSent("finalizeBattle {defenderId=1 battleId=5 starRating=0 lunarStolen=0}"), 1u);
    // The record stays as it came.
    ASSERT_EQ(PvpManager::battleLog().size(), 2u);
    // Index 1 is battle 5, since the older raid sorts last. Closing it does not touch the record,
    // so the flag alone cannot tell whether a raid was already credited.
    EXPECT_FALSE(PvpManager::battleLog()[1]->m_Finalized);

    // The next reply still lists both: the closed raid credits nothing again;
    // the recent one is closed once its battle time is over.
    runFor(51000);
    ASSERT_GT(now() - recent, 150);
    PvpManager::loadBattleLog();
    runFor(500);
    // The second 24 belongs to battle 6. Battle 5 is still listed as not finalized, so the manager
    // has to remember which ids it has closed.
    EXPECT_EQ(game->credited, (std::vector<int32_t>{24, 24}));
    EXPECT_EQ(countSent("finalizeBattle {defenderId=1 battleId=6"), 1u);
    EXPECT_EQ(countSent("finalizeBattle"), 2u);
}

TEST_F(PvpBattleLogTest, RecordObjectsConvertWithDefaultsAndWithoutABattleIdGiveNone) {
    // An object without a battle id and a value that is no object both give null, so callers check
    // the result before using it.
    EXPECT_FALSE(PvpManager::recordFromObject(rt::Value(rt::Object::create())));
    EXPECT_FALSE(PvpManager::recordFromObject(rt::Value(3)));
    auto object = rt::Object::create();
    object->set("battleId", rt::Value(7));
    const auto bare = PvpManager::recordFromObject(rt::Value(object));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->m_Id, 7);
    EXPECT_EQ(bare->m_Type, PvpManager::kBattleTypePvp);
    // Everything but the id is optional: a missing type counts as a player battle, and a missing
    // flag as not finalized.
    EXPECT_FALSE(bare->m_Finalized);
    EXPECT_TRUE(bare->m_AttackRecord.empty());
    EXPECT_FALSE(bare->m_AttackerPlayerInfo);

    object->set("battleType", rt::Value(4));
    object->set("starRating", rt::Value(5));
    object->set("lunarStolen", rt::Value(120));
    object->set("record", rt::Value("QUJD"));
    // Only 1 means finalized. A 2 gives false, so this is a comparison with 1 and not a test for a
    // nonzero value.
    for (const auto& [finalized, expected] : {std::pair{1, true}, std::pair{2, false}}) {
        object->set("finalized", rt::Value(finalized));
        const auto full = PvpManager::recordFromObject(rt::Value(object));
        ASSERT_TRUE(full);
        EXPECT_EQ(full->m_Type, 4);
        EXPECT_EQ(full->m_StarRating, 5u);
        EXPECT_EQ(full->m_LunarStolen, 120);
        EXPECT_EQ(full->m_AttackRecord, "QUJD");
        EXPECT_EQ(full->m_Finalized, expected);
    }

    // An entry that does not convert is skipped and leaves no null behind. The others keep the
    // order of the list, 4 before 2, because sorting is left to the battle log.
    EXPECT_EQ(pvpLogIds(PvpManager::recordsFromArray(
                  rt::Value(pvpLogList({rt::Value(rt::Object::create()), pvpLogRecord(4, 1, true),
                                        rt::Value(), pvpLogRecord(2, 1, true)}))
                      .as<rt::Array>())),
              (std::vector<int32_t>{4, 2}));
    EXPECT_TRUE(PvpManager::recordsFromArray(nullptr).empty());
}

TEST_F(PvpBattleLogTest, RequestsBeforeOneBatchTravelTogetherAndAreAnsweredInTheOrderAsked) {
    // The reply lists 9 before 7 on purpose, to show that the order in which records come back
    // does not reach the callers.
    answers["getBattleRecords"] = {pvpLogList({pvpLogRecord(9, 1, true), pvpLogRecord(7, 1, true)})};
    std::vector<std::string> answered;
    PvpManager::getRecord(7, [&](const PvpManager::RecordPtr& record) {
        answered.push_back("one " + std::to_string(record ? record->m_Id : -1));
    });
    PvpManager::getRecords({7, 9}, [&](const PvpManager::Records& records) {
        std::string text = "many";
        for (int32_t id : pvpLogIds(records))
            text += " " + std::to_string(id);
        answered.push_back(text);
    });
    runFor(1000);
    // Two calls asking for 7 and for 7 and 9 become one request, and the shared id is sent once.
    EXPECT_EQ(sent, (std::vector<std::string>{"getBattleRecords [7,9]"}));
    // Callbacks run in the order of the calls, and the second gets its records in the order it
    // asked for, 7 then 9.
    EXPECT_EQ(answered, (std::vector<std::string>{"one 7", "many 7 9"}));
    EXPECT_EQ(PvpManager::queuedRecordRequestCount(), 0u);
}

// Every request that went out is answered by the first reply: an unknown id
// is not asked for again and again, and its callers do not wait for ever.
TEST_F(PvpBattleLogTest, AReplyAnswersEveryRequestSentWithWhatItHolds) {
    struct Case {
        const char* name;
        rt::Value reply;
        const char* expected;
    };
    const Case cases[] = {
        {"without 9", pvpLogList({pvpLogRecord(7, 1, true)}), "one -1|many 7"},
        {"no record", pvpLogList({}), "one -1|many"},
        {"no list", rt::Value(1), "one -1|many"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what the previous case sent must not count for this one.
        sent.clear();
        answers["getBattleRecords"] = {c.reply};
        // The callbacks hold a reference to this string, so they have to be finished before the
        // case ends; the check for an empty queue below confirms that.
        std::string answered;
        PvpManager::getRecord(9, [&](const PvpManager::RecordPtr& record) {
            answered += "one " + std::to_string(record ? record->m_Id : -1);
        });
        PvpManager::getRecords({7, 9}, [&](const PvpManager::Records& records) {
            answered += "|many";
            for (int32_t id : pvpLogIds(records))
                answered += " " + std::to_string(id);
        });
        runFor(1000);
        EXPECT_EQ(answered, c.expected);
        EXPECT_EQ(PvpManager::queuedRecordRequestCount(), 0u);
        // Later batches carry no records request.
        PvpManager::endViewOfPlayer(3);
        runFor(1000);
        // The ids go out in the order first asked for, 9 and then 7. The second line shows that a
        // later batch went out and that no records request came with it.
        EXPECT_EQ(sent, (std::vector<std::string>{"getBattleRecords [9,7]", "setFinishedViewTime 3"}));
    }
}

// The star rating is a set of bits, one for each star: 3 has two bits set and gives 18 of 24, 7
// has three and gives the full 24. With 0 the attack has failed and the signs turn round.
TEST_F(PvpBattleLogTest, MedalChangesOfARecordFromEitherSide) {
    struct Case {
        int32_t attackerMedals;
        int32_t defenderMedals;
        uint32_t stars;
        int32_t attackerView;
        int32_t defenderView;
    };
    // Equal medals: two stars of a win worth 24, a loss; a side of 10 medals
    // loses no more than those 10.
    for (const Case& c : {Case{1000, 1000, 3, 18, -18}, Case{1000, 1000, 0, -24, 24},
                          Case{10, 10, 7, 24, -10}, Case{10, 10, 0, -10, 24}}) {
        SCOPED_TRACE(std::to_string(c.attackerMedals) + " stars " + std::to_string(c.stars));
        managers::vo::BattleLogRecordVO record;
        record.m_AttackerId = 1;
        record.m_DefenderId = 2;
        record.m_AttackerMedals = c.attackerMedals;
        record.m_DefenderMedals = c.defenderMedals;
        record.m_StarRating = c.stars;
        EXPECT_EQ(PvpManager::getMedalsDeltaFromRecord(record, PvpManager::kOffensiveOffensive),
                  c.attackerView);
        EXPECT_EQ(PvpManager::getMedalsDeltaFromRecord(record, PvpManager::kOffensiveDefensive),
                  c.defenderView);
        // The local player (1) attacked: the check takes the attacker's side, else the defender's.
        EXPECT_EQ(PvpManager::getMedalsDeltaFromRecord(record, PvpManager::kOffensiveCheck), c.attackerView);
        // Now neither side is the local player, as the defender is 2. The check still gives the
        // defender's view, so it looks at the attacker's id alone.
        record.m_AttackerId = 3;
        EXPECT_EQ(PvpManager::getMedalsDeltaFromRecord(record, PvpManager::kOffensiveCheck), c.defenderView);
    }
}

TEST_F(PvpBattleLogTest, ReplaySummariesPresentAnswerAtOnceAndASecondLookupWaitsForTheFirst) {
    // Both summaries are already filled in, so nothing has to be fetched for this record.
    auto complete = std::make_shared<managers::vo::BattleLogRecordVO>();
    complete->m_AttackerPlayerInfo = std::make_shared<managers::PlayerInfoVO>(2);
    complete->m_DefenderPlayerInfo = std::make_shared<managers::PlayerInfoVO>(1);
    std::vector<std::string> calls;
    PvpManager::loadReplayPlayerInfo({complete}, [&] { calls.push_back("complete"); });
    // Checked before any frame has run: the callback is called inside loadReplayPlayerInfo itself,
    // and callers must be ready for that.
    EXPECT_EQ(calls, (std::vector<std::string>{"complete"}));
    runFor(1000);
    EXPECT_EQ(countSent("getPlayerInfos"), 0u);

    auto summaries = rt::Array::create();
    // One reply carries the summaries of both players, the attacker 2 and the defender 1.
    for (int32_t id : {2, 1}) {
        auto summary = rt::Object::create();
        summary->set("player_id", rt::Value(id));
        summaries->push(rt::Value(summary));
    }
    answers["getPlayerInfos"] = {rt::Value(summaries)};
    auto first = PvpManager::recordFromObject(pvpLogRecord(5, 1, true));
    auto second = PvpManager::recordFromObject(pvpLogRecord(6, 1, true));
    // Both lookups start before a frame runs. Neither record has summaries yet, and both need the
    // same two players.
    PvpManager::loadReplayPlayerInfo({first}, [&] { calls.push_back("first"); });
    PvpManager::loadReplayPlayerInfo({second}, [&] { calls.push_back("second"); });
    runFor(2000);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "first", "second"}));
    ASSERT_TRUE(first->m_AttackerPlayerInfo && second->m_DefenderPlayerInfo);
    // The summaries are written into the record objects the caller passed in, so the caller reads
    // them from its own pointers once the callback has run.
    EXPECT_EQ(first->m_AttackerPlayerInfo->m_Id, 2);
    EXPECT_EQ(second->m_DefenderPlayerInfo->m_Id, 1);
}

} // namespace
