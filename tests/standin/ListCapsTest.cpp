// Services that take a list of ids read only the first entries of it, each id
// once: a request that names one battle a million times, or thousands of
// players, costs what a request of the cap costs.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/Database.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace standin::test {
namespace {

class ListCaps : public StandinFixture {
protected:
    static rt::Value repeated(double id, uint32_t copies) {
        auto list = rt::Array::create();
        for (uint32_t index = 0; index < copies; ++index)
            list->push(rt::Value(id));
        return rt::Value(list);
    }

    static rt::Value ids(const std::vector<int64_t>& values) {
        auto list = rt::Array::create();
        for (const int64_t value : values)
            list->push(rt::Value(static_cast<double>(value)));
        return rt::Value(list);
    }

    // Battles straight into the file: `count` raids of the attacker on the
    // defender, each with `record` as its text.
    std::vector<int64_t> storeBattles(int64_t attacker, int64_t defender, int count, const std::string& record) {
        auto file = openFile();
        std::vector<int64_t> stored;
        for (int index = 0; index < count; ++index) {
            file->query("INSERT INTO battles (type, attacker_id, defender_id, battle_time, record, finalized) "
                        "VALUES (1, ?, ?, ?, ?, 1)",
                        attacker, defender, kServerTime, record)
                .run();
            stored.push_back(file->lastInsertId());
        }
        return stored;
    }

    static std::set<int64_t> answeredIds(const rt::Value& reply, const char* key) {
        std::set<int64_t> seen;
        const rt::ArrayPtr list = reply.as<rt::Array>();
        EXPECT_TRUE(list);
        for (uint32_t index = 0; list && index < list->length(); ++index) {
            const auto id = static_cast<int64_t>(list->at(index).get(key).toNumber());
            EXPECT_TRUE(seen.insert(id).second) << key << " " << id << " answered twice";
        }
        return seen;
    }
};

TEST_F(ListCaps, BattleRecordsOfAMillionCopiesOfOneIdAnswerItOnce) {
    const Session attacker = client().start("attacker-uuid");
    const Session defender = client().start("defender-uuid");
    const std::vector<int64_t> battles = storeBattles(attacker.playerId, defender.playerId, 1, "x");
    const rt::Value reply =
        answer(attacker, "getBattleRecords", {repeated(static_cast<double>(battles[0]), 1000000)});
    EXPECT_EQ(answeredIds(reply, "battleId"), std::set<int64_t>{battles[0]});
}

TEST_F(ListCaps, BattleRecordsAnswerTheFirst500IdsAndABoundedReply) {
    const Session attacker = client().start("attacker-uuid");
    const Session defender = client().start("defender-uuid");
    // 520 small records: only those among the first 500 entries are answered.
    std::vector<int64_t> battles = storeBattles(attacker.playerId, defender.playerId, 520, "x");
    std::vector<int64_t> asked(battles.rbegin(), battles.rend());
    const std::set<int64_t> answered = answeredIds(answer(attacker, "getBattleRecords", {ids(asked)}), "battleId");
    EXPECT_EQ(answered.size(), 500u);
    EXPECT_EQ(answered, std::set<int64_t>(asked.begin(), asked.begin() + 500));

    // 40 records of 256 KiB: the reply stops before 8 MiB of record text.
    const std::vector<int64_t> large =
        storeBattles(attacker.playerId, defender.playerId, 40, std::string(256 * 1024, 'A'));
    const rt::Value reply = answer(attacker, "getBattleRecords", {ids(large)});
    const std::set<int64_t> kept = answeredIds(reply, "battleId");
    EXPECT_EQ(kept.size(), 32u);
    EXPECT_EQ(*kept.begin(), large.front()) << "the first ones asked are kept";
}

TEST_F(ListCaps, PlayerInfosOfAMillionCopiesAnswerOnceAndOnlyTheFirst500Entries) {
    const Session asker = client().start("asker-uuid");
    const Session other = client().start("other-uuid");
    EXPECT_EQ(answeredIds(answer(asker, "getPlayerInfos", {repeated(static_cast<double>(other.playerId), 1000000)}),
                          "player_id"),
              std::set<int64_t>{other.playerId});
    // The known player named only past the 500th entry is not looked up.
    std::vector<int64_t> list(500, 999999);
    list.push_back(other.playerId);
    EXPECT_TRUE(answeredIds(answer(asker, "getPlayerInfos", {ids(list)}), "player_id").empty());
}

TEST_F(ListCaps, AppliedAdminActionsAreTheFirst500EntriesOfTheList) {
    const Session player = client().start("player-uuid");
    std::vector<int64_t> actions;
    {
        auto file = openFile();
        for (int index = 0; index < 2; ++index) {
            file->query("INSERT INTO admin_actions (player_id, created, function, function_sub, amount, reason) "
                        "VALUES (?, ?, 1, 0, 5, 'test')",
                        player.playerId, kServerTime)
                .run();
            actions.push_back(file->lastInsertId());
        }
    }
    // The first action a million times, then the second: only the first is applied.
    auto list = repeated(static_cast<double>(actions[0]), 1000000).as<rt::Array>();
    list->push(rt::Value(static_cast<double>(actions[1])));
    EXPECT_EQ(answer(player, "applyAdminActions", {rt::Value(list)}), rt::Value(true));
    Statement pending = openFile()->query("SELECT id FROM admin_actions WHERE applied IS NULL");
    ASSERT_TRUE(pending.step());
    EXPECT_EQ(pending.columnInt(0), actions[1]);
    EXPECT_FALSE(pending.step());
}

TEST_F(ListCaps, ListsPastTheirCapAreReadNoFurther) {
    const Session player = client().start("player-uuid");
    const Session other = client().start("other-uuid");
    // Excluded opponents: only the first 500 entries count, so the other
    // player named after them is still offered.
    std::vector<int64_t> excluded(500, 999999);
    excluded.push_back(other.playerId);
    EXPECT_EQ(answer(player, "getRandomPvpOpponent", {rt::Value(1), ids(excluded)}).toNumber(),
              static_cast<double>(other.playerId));
    // Friend lists longer than 1000 are refused whole.
    auto friends = rt::Array::create();
    for (int index = 0; index < 1001; ++index)
        friends->push(rt::Value("fb" + std::to_string(index)));
    EXPECT_EQ(answer(player, "getFacebookFriendsFromPlayerId", {rt::Value(friends)}).as<rt::Array>()->length(), 0u);
    // Save-data versions: a million entries are read as their first 16.
    const rt::ArrayPtr blobs =
        answer(player, "io2LoadMain", {repeated(7, 1000000)}).as<rt::Array>();
    ASSERT_TRUE(blobs);
    EXPECT_EQ(blobs->length(), 0u);
    // Alliance lists answer at most 50 whatever the limit asked.
    EXPECT_LE(answer(player, "getAlliances", {rt::Value("top"), rt::Value(1000000)}).as<rt::Array>()->length(), 50u);
}

} // namespace
} // namespace standin::test
