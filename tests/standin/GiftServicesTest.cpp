// Gifts between players on the stand-in, as an outside peer sees them: what
// it refuses, who reads and confirms which gift, and the giver's period.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"
#include "standin/ChallengeServices.h"
#include "standin/Database.h"
#include "standin/GiftServices.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

// Gives, lists, claims and drops gifts as separate sessions, building claims and drop lists from a
// gift the server has listed.
class GiftServices : public StandinFixture {
protected:
    // The configuration is one instance for the whole process, so a limit set by one test would
    // otherwise carry over to the next.
    void TearDown() override { rt::Config::instance().reset(); }

    // The whole reply entry [info, result, more...] of one transaction.
    rt::ArrayPtr entry(const Session& session, const char* service, std::vector<rt::Value> params) {
        // The second part of a reply holds one entry per call, and a batch of one call has its
        // entry at 0. Tests use this when they need what follows the result, such as the
        // recipient's id after "refused".
        const auto body = client().sendBatch(session, StandinClient::batch({{service, std::move(params)}}));
        const rt::ArrayPtr reply = body ? StandinClient::decodeReply(*body) : nullptr;
        EXPECT_TRUE(reply) << (body ? *body : "");
        return reply ? reply->at(1).as<rt::Array>()->at(0).as<rt::Array>() : nullptr;
    }
    static rt::Value id(const Session& session) { return rt::Value(static_cast<double>(session.playerId)); }
    std::string give(const Session& giver, const Session& recipient, int type = 3, int value = 300) {
        return answer(giver, "queueThisGift", {id(recipient), rt::Value(type), rt::Value(value)}).toString();
    }
    // The asking session and the id asked for are separate, so a test can ask for another player's
    // gifts.
    rt::ArrayPtr gifts(const Session& session, const Session& whose) {
        return answer(session, "getGiftsForPlayerId", {id(whose)}).as<rt::Array>();
    }
    // [giver, own id, time, type, value] of a listed gift.
    static std::vector<rt::Value> verifyParams(const rt::Value& gift, const Session& owner) {
        return {gift.get("givingPlayerInfo").as<rt::Array>()->at(0).get("player_id"), id(owner),
                gift.get("timeGiven"), gift.get("giftType"), gift.get("giftValue")};
    }
    // Dropping takes a list of records with other field names than the listed gift: giftType
    // becomes m_GiftType, and the giver's id moves into an object of its own under m_TheGiver.
    static rt::Value dropRecord(const rt::Value& gift) {
        auto giver = rt::Object::create();
        giver->set("m_Id", gift.get("givingPlayerInfo").as<rt::Array>()->at(0).get("player_id"));
        auto record = rt::Object::create();
        record->set("m_GiftType", gift.get("giftType"));
        record->set("m_GiftValue", gift.get("giftValue"));
        record->set("m_TimeGiven", gift.get("timeGiven"));
        record->set("m_TheGiver", rt::Value(giver));
        auto list = rt::Array::create();
        list->push(rt::Value(record));
        return rt::Value(list);
    }
    int advanceClock(int64_t seconds) {
        const auto result = client().http().Post(
            "/__standin/clock", "{\"advance\": " + std::to_string(seconds) + "}", "application/json");
        return result ? result->status : 0;
    }
};

TEST_F(GiftServices, RefusesEachBadGiftWithTheRecipientsId) {
    // Two recipients per period is small enough to reach with b and c, leaving d as the one too
    // many.
    rt::Config::instance().set("standinGiftsPerPeriod", "2");
    const Session a = client().start("gift-a");
    const Session b = client().start("gift-b");
    const Session c = client().start("gift-c");
    const Session d = client().start("gift-d");
    struct Case {
        const char* what;
        rt::Value recipient, type, value;
    };
    // All of these come from the same giver before any good gift. Since b and c can still be given
    // to afterwards, a refused gift takes no place in the period.
    const std::vector<Case> refused = {
        {"unknown recipient", rt::Value(987654), rt::Value(3), rt::Value(300)},
        {"the giver", id(a), rt::Value(3), rt::Value(300)},
        {"type 0", id(b), rt::Value(0), rt::Value(300)},
        {"type 5", id(b), rt::Value(5), rt::Value(300)},
        {"value 0", id(b), rt::Value(3), rt::Value(0)},
        {"negative value", id(b), rt::Value(2), rt::Value(-5)},
        {"fractional value", id(b), rt::Value(3), rt::Value(1.5)},
        {"text value", id(b), rt::Value(3), rt::Value("300")},
        {"crystal of element 6", id(b), rt::Value(4), rt::Value(60512)},
    };
    for (const Case& item : refused) {
        const rt::ArrayPtr reply = entry(a, "queueThisGift", {item.recipient, item.type, item.value});
        ASSERT_TRUE(reply) << item.what;
        EXPECT_EQ(reply->at(1), rt::Value("refused")) << item.what;
        // Compared as numbers, because the id is an int in one case and a double in the others.
        EXPECT_EQ(reply->at(2).toNumber(), item.recipient.toNumber()) << item.what;
    }
    // The same kind of gift as the last refused case, with 5 in place of 6 as its first digit.
    EXPECT_EQ(give(a, b, 4, 50512), "okay");
    // A second gift to b within the period is refused even with another type and value, while a
    // place for c is still free.
    const rt::ArrayPtr again = entry(a, "queueThisGift", {id(b), rt::Value(3), rt::Value(300)});
    EXPECT_EQ(again->at(1), rt::Value("refused"));
    EXPECT_EQ(again->at(2).toNumber(), static_cast<double>(b.playerId));
    EXPECT_EQ(give(a, c), "okay");
    EXPECT_EQ(give(a, d), "refused") << "the period has its two recipients";
    EXPECT_EQ(give(b, a), "okay") << "each giver has a period of its own";
}

TEST_F(GiftServices, WithTheCatalogueNoGiftIsAboveItsLargest) {
    std::ostringstream errors;
    // The loaded tables belong to no server or fixture, so they are dropped again at the end of
    // the test; left in place, their limits would apply to later tests in the process.
    ASSERT_TRUE(loadChallengeContent(
        std::filesystem::path(VEX_BUILD_DIR) / "cdn" / "assets" / "xml" / "globaldataios.sno", errors))
        << errors.str();
    const Session a = client().start("gift-a");
    const Session b = client().start("gift-b");
    const Session c = client().start("gift-c");
    // The bundled tables give at most 5000 lunar and 5 star gems.
    EXPECT_EQ(give(a, b, 3, 5001), "refused");
    // The largest 32-bit int, far above the limit, must be refused like the value just over it.
    EXPECT_EQ(give(a, b, 3, 2147483647), "refused");
    EXPECT_EQ(give(a, c, 2, 6), "refused");
    // Exactly the largest amount is accepted, and the refusals before it have not used up the
    // giver's turn with this recipient.
    EXPECT_EQ(give(a, b, 3, 5000), "okay");
    EXPECT_EQ(give(a, c, 2, 5), "okay");
    std::ostringstream out;
    // The staff route keeps to the same limit: 6 star gems are one too many and give exit code 2.
    EXPECT_EQ(
        sendAdminGift(databasePath().string(),
                      {{"from", "1"}, {"to", std::to_string(b.playerId)}, {"type", "2"}, {"value", "6"}}, out,
                      errors, kServerTime),
        2);
    dropChallengeContent();
}

TEST_F(GiftServices, TheRecipientReadsConfirmsOnceAndNobodyElseTouchesIt) {
    const Session a = client().start("gift-a");
    const Session b = client().start("gift-b");
    ASSERT_EQ(give(a, b, 3, 300), "okay");
    // The refused repeat must leave no row behind, so the list below holds one gift.
    ASSERT_EQ(give(a, b, 3, 300), "refused");

    const rt::ArrayPtr list = gifts(b, b);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 1u);
    const rt::Value gift = list->at(0);
    EXPECT_EQ(gift.get("givingPlayerInfo").as<rt::Array>()->at(0).get("player_id").toNumber(),
              static_cast<double>(a.playerId));
    EXPECT_EQ(gift.get("giftType"), rt::Value(3));
    EXPECT_EQ(gift.get("giftValue"), rt::Value(300));
    EXPECT_EQ(gift.get("giftStatus"), rt::Value(1));
    // The time is sent as text, and a claim has to hand it back in that form.
    EXPECT_EQ(gift.get("timeGiven"), rt::Value(std::to_string(kServerTime)));

    // A can neither read, drop nor claim B's gift.
    EXPECT_EQ(gifts(a, b)->length(), 0u);
    // The answer to a drop isn't looked at; that b's list still has its gift a few lines on shows
    // that nothing was dropped.
    answer(a, "nullifyGiftsReceived", {dropRecord(gift)});
    EXPECT_EQ(answer(a, "verifyGiftReceived", verifyParams(gift, b)), rt::Value("refused"));
    // First a claims under b's id, then under its own: neither naming the owner nor naming oneself
    // opens another player's gift.
    EXPECT_EQ(answer(a, "verifyGiftReceived", verifyParams(gift, a)), rt::Value("refused"));
    ASSERT_EQ(gifts(b, b)->length(), 1u);

    std::vector<rt::Value> wrongTime = verifyParams(gift, b);
    wrongTime[2] = rt::Value("1");
    EXPECT_EQ(answer(b, "verifyGiftReceived", wrongTime), rt::Value("refused"));
    EXPECT_EQ(answer(b, "verifyGiftReceived", verifyParams(gift, b)), rt::Value("okay"));
    // The same claim again (a re-send after a lost reply) gets the first answer; A still nothing.
    EXPECT_EQ(answer(b, "verifyGiftReceived", verifyParams(gift, b)), rt::Value("okay"));
    EXPECT_EQ(answer(a, "verifyGiftReceived", verifyParams(gift, a)), rt::Value("refused"));
    // Repeating a claim works only with the right time, so a wrong one is refused even after the
    // gift was received.
    EXPECT_EQ(answer(b, "verifyGiftReceived", wrongTime), rt::Value("refused"));
    EXPECT_EQ(gifts(b, b)->length(), 0u);
    // The list is empty by now, so the file itself is read to show that the gift was kept as a
    // single row with status 2 and the repeated claim added nothing.
    const auto file = openFile();
    Statement received =
        file->query("SELECT COUNT(*) FROM gifts WHERE player_id = ? AND status = 2", b.playerId);
    ASSERT_TRUE(received.step());
    EXPECT_EQ(received.columnInt(0), 1);
}

TEST_F(GiftServices, DroppedGiftsLeaveTheListAndCannotBeClaimed) {
    const Session a = client().start("gift-a");
    const Session b = client().start("gift-b");
    ASSERT_EQ(give(a, b, 2, 1), "okay");
    const rt::Value gift = gifts(b, b)->at(0);
    answer(b, "nullifyGiftsReceived", {dropRecord(gift)});
    // Hostile drop lists change nothing and answer.
    answer(b, "nullifyGiftsReceived", {rt::Value("x")});
    answer(b, "nullifyGiftsReceived", {});
    EXPECT_EQ(gifts(b, b)->length(), 0u);
    // Unlike a gift already received, whose repeated claim is answered with "okay", a dropped one
    // is refused.
    EXPECT_EQ(answer(b, "verifyGiftReceived", verifyParams(gift, b)), rt::Value("refused"));
}

TEST_F(GiftServices, AGiverMayGiveTheSameFriendAgainAfterThePeriod) {
    const Session a = client().start("gift-a");
    const Session b = client().start("gift-b");
    ASSERT_EQ(give(a, b), "okay");
    // Moves to exactly the end of the period, which still counts as inside it; the single second
    // added next opens the new one.
    ASSERT_EQ(advanceClock(kGiftPeriodSeconds), 200);
    EXPECT_EQ(give(a, b), "refused") << "72000 s after the first gift the period still runs";
    ASSERT_EQ(advanceClock(1), 200);
    EXPECT_EQ(give(a, b), "okay");
    // The first gift was never claimed, and the second is listed beside it instead of replacing
    // it.
    EXPECT_EQ(gifts(b, b)->length(), 2u);
}

TEST_F(GiftServices, StaffGiftsComeFromTheAdminCommand) {
    const Session b = client().start("gift-b");
    std::ostringstream out;
    std::ostringstream errors;
    const std::string db = "--db=" + databasePath().string();
    const std::string to = std::to_string(b.playerId);
    // The sender is just a number here: 7 is not a player this test has started.
    EXPECT_EQ(runAdminCommand({"send-gift", db, "--from", "7", "--to", to, "--type", "2", "--value", "5"},
                              out, errors, kServerTime),
              0)
        << errors.str();
    // An unknown type, a negative value and a missing sender are errors in the command itself and
    // give 2. The well-formed command after them fails on its recipient and gives 1.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"send-gift", db, "--from", "7", "--to", to, "--type", "9", "--value", "5"},
          {"send-gift", db, "--from", "7", "--to", to, "--type", "2", "--value", "-5"},
          {"send-gift", db, "--to", to, "--type", "2", "--value", "5"}})
        EXPECT_EQ(runAdminCommand(bad, out, errors, kServerTime), 2);
    EXPECT_EQ(
        runAdminCommand({"send-gift", db, "--from", "7", "--to", "99999", "--type", "2", "--value", "5"}, out,
                        errors, kServerTime),
        1);
    const rt::ArrayPtr list = gifts(b, b);
    ASSERT_EQ(list->length(), 1u);
    // Status 4 sets a staff gift apart from one given by a player, which is listed with 1; it is
    // claimed in the same way.
    EXPECT_EQ(list->at(0).get("giftStatus"), rt::Value(4));
    EXPECT_EQ(answer(b, "verifyGiftReceived", verifyParams(list->at(0), b)), rt::Value("okay"));
}

// Runs the server on a database whose gifts table was made beforehand in the older, narrower form,
// with type and value only inside the record text.
class GiftServicesOldFile : public StandinFixture {
protected:
    // The order matters: the old table has to be in the file, and this connection closed, before
    // the base class sets up on it. The second row's record is deliberately not JSON.
    void SetUp() override {
        // A file from before gifts had their own columns.
        std::string error;
        auto database = Database::open(databasePath(), &error);
        ASSERT_TRUE(database) << error;
        database->execute(R"sql(
            CREATE TABLE gifts (id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL,
                                created INTEGER NOT NULL, record TEXT NOT NULL);
            INSERT INTO gifts (player_id, created, record) VALUES (1, 5, '{"giftType": 1, "giftValue": 20}');
            INSERT INTO gifts (player_id, created, record) VALUES (1, 6, 'not json'))sql");
        database.reset();
        StandinFixture::SetUp();
    }
};

TEST_F(GiftServicesOldFile, GainsTheColumnsAndKeepsItsGifts) {
    const Session a = client().start("old-a");
    // The old rows belong to player 1, so the first player started must receive that id for the
    // list to be theirs.
    ASSERT_EQ(a.playerId, 1);
    const rt::ArrayPtr list = answer(a, "getGiftsForPlayerId", {rt::Value(1)}).as<rt::Array>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 2u);
    EXPECT_EQ(list->at(0).get("giftType"), rt::Value(1));
    EXPECT_EQ(list->at(0).get("giftValue"), rt::Value(20));
    // The old table has no time given, so the row's created value, 5, stands in for it, as text.
    EXPECT_EQ(list->at(0).get("timeGiven"), rt::Value("5"));
    // The gift with the unreadable record isn't lost: it is still listed, with type 0.
    EXPECT_EQ(list->at(1).get("giftType"), rt::Value(0));
    const Session b = client().start("old-b");
    // A new gift to the same player shows that the upgraded table also takes new rows.
    EXPECT_EQ(answer(b, "queueThisGift", {rt::Value(1), rt::Value(3), rt::Value(100)}), rt::Value("okay"));
}

} // namespace
} // namespace standin::test
