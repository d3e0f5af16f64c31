// The alliance chat on the stand-in, as an outside peer sees it: members
// only, texts and their rate, shared replays of one's own battles, the
// notices and join requests the alliance services write, and the
// operator's withdrawals.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"
#include "standin/AllianceMessageServices.h"
#include "standin/Database.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

class AllianceMessageServices : public StandinFixture {
protected:
    Session player(const std::string& uuid, const std::string& name) {
        Session session = client().start("alliance-chat-" + uuid);
        openFile()->query("UPDATE players SET name = ? WHERE id = ?", name, session.playerId).run();
        return session;
    }
    static rt::Value id(const Session& session) { return rt::Value(static_cast<double>(session.playerId)); }
    rt::Value poll(const Session& session, int32_t lastId = 0) {
        return answer(session, "getAllianceMessages", {rt::Value(lastId)});
    }
    rt::Value say(const Session& session, const std::string& text, int32_t type = 1) {
        return answer(session, "sendAllianceMessage", {rt::Value(type), rt::Value(text), rt::Value(0)});
    }
    rt::Value share(const Session& session, const std::string& params) {
        return answer(session, "sendAllianceReplay", {rt::Value("look"), rt::Value(params), rt::Value(0)});
    }
    static std::string refusal(const rt::Value& reply) {
        return reply.isObject() && reply.get("error").toBoolean() ? reply.get("errorName").toString() : "accepted";
    }
    // The last message of a reply list.
    static rt::Value last(const rt::Value& reply) {
        const rt::ArrayPtr list = reply.as<rt::Array>();
        return list && list->length() > 0 ? list->at(list->length() - 1) : rt::Value::null();
    }
    int64_t battle(const Session& by, const Session& attacker, const Session& defender) {
        offer(by, defender.playerId);
        auto request = rt::Object::create();
        request->set("attackerId", id(attacker));
        request->set("defenderId", id(defender));
        return static_cast<int64_t>(answer(by, "initBattle", {rt::Value(request)}).toNumber());
    }
    void advance(int seconds) {
        const auto result = client().http().Post(
            "/__standin/clock", "{\"advance\": " + std::to_string(seconds) + "}", "application/json");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
    }
    int admin(const std::vector<std::string>& arguments) {
        std::ostringstream out, errors;
        std::vector<std::string> all{"--db=" + databasePath().string(), "alliance-message"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runAdminCommand(all, out, errors, kServerTime);
    }
};

TEST_F(AllianceMessageServices, MembersChatShareTheirBattlesAndReadTheNotices) {
    const Session a = player("a", "Ada");
    const Session b = player("b", "Bob");
    const Session c = player("c", "`x{1}|y");
    const Session d = player("d", "Dan");
    const rt::Value founded = answer(a, "startAlliance",
                                     {rt::Value("Wolves"), rt::Value("den"), rt::Value(3), rt::Value(1),
                                      rt::Value(0), rt::Value(1), rt::Value(0)});
    const rt::Value alliance = founded.get("alliance_data").get("id");
    ASSERT_GT(alliance.toInt32(), 0);
    EXPECT_EQ(refusal(poll(c)), "notmember");
    EXPECT_EQ(refusal(say(c, "hi")), "notmember");

    // Private: B asks, A accepts him as cadet.
    ASSERT_TRUE(answer(b, "joinAllianceRequest", {alliance, rt::Value("let me in")}).get("success").toBoolean());
    ASSERT_TRUE(answer(a, "changeAllianceMemberRank", {id(b), rt::Value(4)}).get("success").toBoolean());

    const rt::Value hello = last(say(a, "  hello "));
    EXPECT_EQ(hello.get("type"), rt::Value(1));
    EXPECT_EQ(hello.get("content"), rt::Value("hello"));
    EXPECT_EQ(hello.get("player_id").toNumber(), static_cast<double>(a.playerId));
    EXPECT_EQ(hello.get("timestamp").toNumber(), static_cast<double>(kServerTime));

    const rt::ArrayPtr read = poll(b).as<rt::Array>();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->length(), 3u);
    EXPECT_EQ(read->at(0).get("type"), rt::Value(4));
    EXPECT_EQ(read->at(0).get("loc_params"), rt::Value("Bob|let me in"));
    const rt::Value joined = read->at(1);
    EXPECT_EQ(joined.get("type"), rt::Value(5));
    EXPECT_EQ(joined.get("sub_type"), rt::Value(1));
    EXPECT_EQ(joined.get("content"), rt::Value("alliance_notice_joined"));
    EXPECT_EQ(joined.get("loc_params"), rt::Value("Bob"));
    EXPECT_EQ(read->at(2).get("id"), hello.get("id"));
    EXPECT_EQ(poll(b, hello.get("id").toInt32()).as<rt::Array>()->length(), 0u);

    // Only chat texts within the rules.
    EXPECT_EQ(refusal(say(a, "sticky", 2)), "invalid");
    EXPECT_EQ(refusal(say(a, "   ")), "invalid");
    EXPECT_EQ(refusal(say(a, std::string(201, 'x'))), "invalid");

    // Replays of one's own battles against the opponent named.
    const int64_t fought = battle(a, a, d);
    // d is under a's attack until it is reported.
    answer(a, "finalizeBattle", {[&] {
               auto report = rt::Object::create();
               report->set("battleId", rt::Value(static_cast<double>(fought)));
               return rt::Value(report);
           }()});
    const int64_t others = battle(b, b, d);
    ASSERT_GT(fought, 0);
    ASSERT_GT(others, 0);
    const auto params = [](int64_t replay, const Session& opponent) {
        return "{\"replay\":" + std::to_string(replay) + ",\"opponent\":" + std::to_string(opponent.playerId) + "}";
    };
    const rt::Value shared = last(share(a, params(fought, d)));
    EXPECT_EQ(shared.get("type"), rt::Value(7));
    EXPECT_EQ(shared.get("content"), rt::Value("look"));
    EXPECT_EQ(shared.get("params"), rt::Value(params(fought, d)));
    EXPECT_EQ(refusal(share(a, params(others, d))), "invalid");
    EXPECT_EQ(refusal(share(a, params(fought, b))), "invalid");
    EXPECT_EQ(refusal(share(a, "{bad")), "invalid");

    // Five a minute: hello and the replay, three more, then a refusal.
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(refusal(say(a, "m" + std::to_string(index))), "accepted") << index;
    EXPECT_EQ(refusal(say(a, "sixth")), "ratelimited");
    advance(61);
    EXPECT_EQ(refusal(say(a, "later")), "accepted");

    // A name with the parameters' markup stays plain text.
    // The markup characters cannot be typed: a request holding them is refused.
    EXPECT_FALSE(answer(c, "joinAllianceRequest", {alliance, rt::Value("`{please}|")}).get("success").toBoolean());
    ASSERT_TRUE(answer(c, "joinAllianceRequest", {alliance, rt::Value("please")}).get("success").toBoolean());
    const rt::Value request = last(poll(a));
    EXPECT_EQ(request.get("type"), rt::Value(4));
    EXPECT_EQ(request.get("player_id").toNumber(), static_cast<double>(c.playerId));
    EXPECT_EQ(request.get("loc_params"), rt::Value("x1y|please"));

    // The operator withdraws hello.
    const int32_t seen = last(poll(b)).get("id").toInt32();
    EXPECT_EQ(admin({"--alliance", alliance.toString(), "--type", "6", "--content", hello.get("id").toString()}), 0);
    const rt::Value withdrawal = last(poll(b, seen));
    EXPECT_EQ(withdrawal.get("type"), rt::Value(6));
    EXPECT_EQ(withdrawal.get("content"), hello.get("id").toString());

    ASSERT_TRUE(answer(b, "leaveAlliance").get("success").toBoolean());
    EXPECT_EQ(refusal(poll(b)), "notmember");
    const rt::Value left = last(poll(a));
    EXPECT_EQ(left.get("content"), rt::Value("alliance_notice_left"));
}

TEST_F(AllianceMessageServices, RankChangesAndRemovalsWriteNotices) {
    const Session a = player("a", "Ada");
    const Session b = player("b", "Bob");
    const rt::Value alliance = answer(a, "startAlliance",
                                      {rt::Value("Owls"), rt::Value(""), rt::Value(3), rt::Value(1), rt::Value(0),
                                       rt::Value(0), rt::Value(0)})
                                   .get("alliance_data")
                                   .get("id");
    ASSERT_TRUE(answer(b, "joinAlliance", {alliance}).get("success").toBoolean());
    ASSERT_TRUE(answer(a, "changeAllianceMemberRank", {id(b), rt::Value(1)}).get("success").toBoolean());
    const rt::Value promoted = last(poll(a));
    EXPECT_EQ(promoted.get("sub_type"), rt::Value(2));
    EXPECT_EQ(promoted.get("content"), rt::Value("alliance_notice_rank_changed"));
    EXPECT_EQ(promoted.get("loc_params"), rt::Value("Bob|`alliance_rank_captain"));
    ASSERT_TRUE(answer(a, "removeAllianceMember", {id(b)}).get("success").toBoolean());
    const rt::Value removed = last(poll(a));
    EXPECT_EQ(removed.get("sub_type"), rt::Value(1));
    EXPECT_EQ(removed.get("content"), rt::Value("alliance_notice_removed"));
}

TEST_F(AllianceMessageServices, TheOperatorsMessagesNeedTheirOptions) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {{"--alliance", "1", "--type", "2", "--content", "Welcome"}, 0},
        {{"--alliance", "1", "--type", "5", "--content", "alliance_notice_joined", "--sub", "1", "--loc", "Ann"}, 0},
        {{"--alliance", "1", "--type", "1", "--content", "hi"}, 2},
        {{"--alliance", "1", "--type", "6", "--content", "abc"}, 2},
        {{"--alliance", "0", "--type", "2", "--content", "hi"}, 2},
        {{"--alliance", "1", "--type", "5", "--content", "x", "--sub", "9"}, 2},
        {{"--alliance", "1", "--type", "2"}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(admin(c.arguments), c.status) << c.arguments.at(3);
    Statement row = openFile()->query("SELECT type, sub_type, loc_params FROM alliance_messages ORDER BY id");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnInt(0), 2);
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnInt(1), 1);
    EXPECT_EQ(row.columnText(2), "Ann");
    EXPECT_FALSE(row.step());
}

TEST(AllianceMessageLocParams, PlayerTextLosesTheMarkup) {
    EXPECT_EQ(plainAllianceLocParam("`x{1}|y"), "x1y");
    EXPECT_EQ(plainAllianceLocParam("``a`b"), "a`b");
    EXPECT_EQ(plainAllianceLocParam("|`{}"), "");
    EXPECT_EQ(plainAllianceLocParam("Ann"), "Ann");
}

} // namespace
} // namespace standin::test
