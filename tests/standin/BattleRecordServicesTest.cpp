#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Value.h"
#include "standin/Database.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace standin::test {
namespace {

class BattleRecordServices : public StandinFixture {
protected:
    // Tests insert battles directly: nothing in the stand-in fights them.
    int64_t insertBattle(int64_t attacker, int64_t defender, const std::string& record) {
        const auto database = openFile();
        database
            ->query("INSERT INTO battle_records (attacker_id, defender_id, record) VALUES (?, ?, ?)",
                    attacker, defender, record)
            .run();
        Statement row = database->query("SELECT last_insert_rowid()");
        EXPECT_TRUE(row.step());
        return row.columnInt(0);
    }

    static rt::Value idList(std::initializer_list<double> ids) {
        auto list = rt::Array::create();
        for (double id : ids)
            list->push(rt::Value(id));
        return rt::Value(list);
    }
};

TEST_F(BattleRecordServices, RecordsComeBackInTheOrderAskedWithUnknownIdsSkipped) {
    const Session session = client().start("battle-uuid");
    const int64_t first =
        insertBattle(1, 2, R"({"attackTime": 100, "starRating": 2, "attackRecord": "abc"})");
    const int64_t second = insertBattle(3, 1, R"({"attackTime": 200, "lunarStolen": 40, "finalized": true})");
    insertBattle(4, 5, "not json");
    const rt::ArrayPtr records =
        answer(session, "getBattleRecords",
               {idList({static_cast<double>(second), 999, static_cast<double>(first), 3, 1.5})})
            .as<rt::Array>();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->length(), 2u);
    EXPECT_EQ(records->at(0).get("id").toNumber(), second);
    EXPECT_EQ(records->at(0).get("lunarStolen").toNumber(), 40);
    EXPECT_EQ(records->at(1).get("id").toNumber(), first);
    EXPECT_EQ(records->at(1).get("attackRecord"), rt::Value("abc"));

    const rt::ArrayPtr none = answer(session, "getBattleRecords", {rt::Value(7)}).as<rt::Array>();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->length(), 0u);
}

TEST_F(BattleRecordServices, AReportIsStoredOncePerPlayerAndMessage) {
    const Session first = client().start("reporter-one");
    const Session second = client().start("reporter-two");
    EXPECT_EQ(answer(first, "flagGlobalChatMessage", {rt::Value(77)}), rt::Value(true));
    EXPECT_EQ(answer(first, "flagGlobalChatMessage", {rt::Value(77)}), rt::Value(true));
    EXPECT_EQ(answer(second, "flagGlobalChatMessage", {rt::Value(77)}), rt::Value(true));
    EXPECT_EQ(answer(first, "flagGlobalChatMessage", {rt::Value("x")}), rt::Value(false));
    Statement row = openFile()->query("SELECT COUNT(*) FROM chat_reports WHERE message_id = 77");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnInt(0), 2);
}

} // namespace
} // namespace standin::test
