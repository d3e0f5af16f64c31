// The staff tools on the stand-in, as an outside peer sees them: only an
// administrator's gifts and titles change anything, a gift is stored once
// as a staff gift with its log row, and a title shows in the player objects.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"
#include "standin/Database.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

class AdminToolServices : public StandinFixture {
protected:
    int admin(const std::vector<std::string>& arguments) {
        std::ostringstream out, errors;
        std::vector<std::string> all{"--db=" + databasePath().string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runAdminCommand(all, out, errors, kServerTime);
    }
    void setRole(const Session& session, int role) {
        ASSERT_EQ(admin({"set-role", "--player", std::to_string(session.playerId), "--role", std::to_string(role)}), 0);
    }
    static rt::Value id(const Session& session) { return rt::Value(static_cast<double>(session.playerId)); }
    rt::Value gift(const Session& giver, const rt::Value& receiver, int type, int value, const std::string& reason) {
        return answer(giver, "adminGift", {receiver, rt::Value(4), rt::Value(type), rt::Value(value), rt::Value(reason)});
    }
    rt::ArrayPtr gifts(const Session& owner) {
        return answer(owner, "getGiftsForPlayerId", {id(owner)}).as<rt::Array>();
    }
    // The first column of each row of a query on the server's file.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> values;
        auto file = openFile();
        if (!file)
            return values;
        Statement row = file->query(sql);
        while (row.step())
            values.push_back(row.columnText(0));
        return values;
    }
    rt::Value title(const Session& asker, const Session& whose) {
        auto ids = rt::Array::create();
        ids->push(id(whose));
        const rt::ArrayPtr players = answer(asker, "getPlayerInfos", {rt::Value(ids)}).as<rt::Array>();
        EXPECT_TRUE(players && players->length() == 1);
        return players && players->length() == 1 ? players->at(0).get("playerTitle") : rt::Value::null();
    }
};

TEST_F(AdminToolServices, OnlyAnAdministratorChangesAnything) {
    const Session a = client().start("tool-a");
    const Session b = client().start("tool-b");
    for (const int role : {0, 3}) {
        SCOPED_TRACE("role " + std::to_string(role));
        setRole(a, role);
        EXPECT_EQ(gift(a, id(b), 3, 500, "thanks").get("success"), rt::Value(false));
        EXPECT_EQ(answer(a, "dubPlayerTitle", {id(b), rt::Value(3)}), rt::Value(false));
        EXPECT_EQ(answer(a, "stripPlayerTitle", {id(b)}), rt::Value(false));
        EXPECT_EQ(gifts(b)->length(), 0u);
        EXPECT_EQ(title(a, b), rt::Value(0));
    }
}

TEST_F(AdminToolServices, AnAdministratorsGiftIsAStaffGiftWithItsLogRow) {
    const Session a = client().start("tool-a");
    const Session b = client().start("tool-b");
    setRole(a, 2);
    const rt::Value given = gift(a, id(b), 3, 500, "event winner");
    EXPECT_EQ(given.get("success"), rt::Value(true));
    const rt::ArrayPtr listed = gifts(b);
    ASSERT_EQ(listed->length(), 1u);
    const rt::Value row = listed->at(0);
    EXPECT_EQ(row.get("giftType").toNumber(), 3);
    EXPECT_EQ(row.get("giftValue").toNumber(), 500);
    EXPECT_EQ(row.get("giftStatus").toNumber(), 4);
    EXPECT_EQ(row.get("givingPlayerInfo").as<rt::Array>()->at(0).get("player_id").toNumber(),
              static_cast<double>(a.playerId));
    EXPECT_EQ(column("SELECT giver_id || ' ' || receiver_id || ' ' || gift_type || ' ' || gift_value || ' ' || reason "
                     "FROM admin_gift_log"),
              std::vector<std::string>{std::to_string(a.playerId) + " " + std::to_string(b.playerId) +
                                       " 3 500 event winner"});
}

TEST_F(AdminToolServices, AGiftSentAgainWithItsRequestIdGivesOnce) {
    const Session a = client().start("tool-a");
    const Session b = client().start("tool-b");
    setRole(a, 2);
    // The client's re-send after a reply lost once the gift was stored.
    for (int send = 0; send < 2; ++send)
        EXPECT_EQ(answer(a, "adminGift",
                         {id(b), rt::Value(4), rt::Value(3), rt::Value(500), rt::Value("again"),
                          rt::Value("0123456789abcdef0123456789abcdef")})
                      .get("success"),
                  rt::Value(true));
    EXPECT_EQ(gifts(b)->length(), 1u);
    EXPECT_EQ(column("SELECT COUNT(*) FROM admin_gift_log"), std::vector<std::string>{"1"});
}

TEST_F(AdminToolServices, RefusedGiftsGiveNothing) {
    const Session a = client().start("tool-a");
    const Session b = client().start("tool-b");
    setRole(a, 2);
    struct Case {
        const char* what;
        rt::Value receiver;
        int type;
        int value;
        std::string reason;
    };
    const std::vector<Case> refused = {
        {"type 0 (a talisman)", id(b), 0, 5, "r"},
        {"type 5", id(b), 5, 5, "r"},
        {"value 0", id(b), 3, 0, "r"},
        {"lunar above the most", id(b), 3, 1000001, "r"},
        {"no reason", id(b), 3, 500, ""},
        {"a reason of 201 characters", id(b), 3, 500, std::string(201, 'x')},
        {"a control character", id(b), 3, 500, "a\x01" "b"},
        {"an unknown receiver", rt::Value(987654), 3, 500, "r"},
        {"a crystal of element 11", id(b), 4, 110005, "r"},
        {"a crystal of attack 0", id(b), 4, 20012, "r"},
        {"a crystal of defence 0", id(b), 4, 20500, "r"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const rt::Value answered = gift(a, c.receiver, c.type, c.value, c.reason);
        EXPECT_EQ(answered.get("success"), rt::Value(false));
        EXPECT_EQ(answered.get("errorMsg"), rt::Value("admin_gift_refused"));
    }
    EXPECT_EQ(gifts(b)->length(), 0u);
    EXPECT_EQ(column("SELECT COUNT(*) FROM admin_gift_log"), std::vector<std::string>{"0"});
    // The largest amount and a crystal of aquatic 5/12 are given.
    EXPECT_EQ(gift(a, id(b), 2, 1000000, std::string(200, 'y')).get("success"), rt::Value(true));
    EXPECT_EQ(gift(a, id(b), 4, 20512, "test").get("success"), rt::Value(true));
    EXPECT_EQ(gifts(b)->length(), 2u);
}

TEST_F(AdminToolServices, TitlesShowInThePlayerObjects) {
    const Session a = client().start("tool-a");
    const Session b = client().start("tool-b");
    setRole(a, 2);
    EXPECT_EQ(answer(a, "dubPlayerTitle", {id(b), rt::Value(3)}), rt::Value(true));
    EXPECT_EQ(title(a, b), rt::Value(3));
    EXPECT_EQ(title(b, b), rt::Value(3)) << "every player sees it";
    for (const int index : {0, -1, 100}) {
        SCOPED_TRACE("index " + std::to_string(index));
        EXPECT_EQ(answer(a, "dubPlayerTitle", {id(b), rt::Value(index)}), rt::Value(false));
        EXPECT_EQ(title(a, b), rt::Value(3));
    }
    EXPECT_EQ(answer(a, "dubPlayerTitle", {rt::Value(987654), rt::Value(2)}), rt::Value(false));
    EXPECT_EQ(answer(a, "stripPlayerTitle", {id(b)}), rt::Value(true));
    EXPECT_EQ(title(a, b), rt::Value(0));
}

} // namespace
} // namespace standin::test
