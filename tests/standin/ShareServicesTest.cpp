/*
 * Sends pet cards through the shareBeast service and checks the links in the reply as well as the
 * rows in the shared_pets table. entry wraps one call in a batch, posts it and picks that call's
 * entry out of the decoded reply, while storedCards reads the database file directly. The refusals
 * all start from the valid card of shareCard and spoil one thing at a time. A second fixture
 * starts the server with a configured link base.
 */
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace standin::test {
namespace {

// The 18 values of a pet card, as the client sends them.
std::vector<rt::Value> shareCard() {
    // The order is fixed, and the refusal cases replace values by index. Index 2, the 4, returns
    // as pet_index and at the end of two links; index 6 is the percent 30 and index 7 the level
    // 12.
    return {rt::Value("Ada"),      rt::Value("Embercub"), rt::Value(4),    rt::Value("http://cdn/pets/a.png"),
            rt::Value("flame"),    rt::Value(1),          rt::Value(30),   rt::Value(12),
            rt::Value(345),        rt::Value(63),         rt::Value(74),   rt::Value(20),
            rt::Value(60),         rt::Value("Blaze"),    rt::Value("Burns"), rt::Value(""),
            rt::Value(""),         rt::Value("rare")};
}

class ShareServices : public StandinFixture {
protected:
    // The whole reply entry: [info, results...].
    rt::ArrayPtr entry(const Session& session, std::vector<rt::Value> params) {
        const auto body = client().sendBatch(session, StandinClient::batch({{"shareBeast", std::move(params)}}));
        EXPECT_TRUE(body);
        const rt::ArrayPtr reply = body ? StandinClient::decodeReply(*body) : nullptr;
        EXPECT_TRUE(reply);
        // The decoded reply is [header, body], and the body has an entry for each call. One call
        // was sent, so its entry is at(1), then at(0). ASSERT cannot be used in a function that
        // returns a value, so a failure is recorded and null goes back to the caller.
        return reply ? reply->at(1).as<rt::Array>()->at(0).as<rt::Array>() : nullptr;
    }
    int64_t storedCards() {
        const auto database = openFile();
        Statement count = database->query("SELECT COUNT(*) FROM shared_pets");
        // The -1 keeps a query that gives no row from passing as an empty table.
        return count.step() ? count.columnInt(0) : -1;
    }
};

TEST_F(ShareServices, ACardIsStoredAndAnsweredWithItsThreeLinks) {
    const Session session = client().start("share-a");
    const rt::ArrayPtr reply = entry(session, shareCard());
    ASSERT_TRUE(reply);
    // Four elements are the info at index 0 and the three links after it.
    ASSERT_EQ(reply->length(), 4u);
    const std::string base = server().baseUrl() + "share/";
    const std::string player = std::to_string(session.playerId);
    EXPECT_EQ(reply->at(1), rt::Value(base + "collection/" + player));
    EXPECT_EQ(reply->at(2), rt::Value(base + "pet/" + player + "/4"));
    EXPECT_EQ(reply->at(3), rt::Value(base + "image/" + player + "/4"));
    const auto database = openFile();
    Statement row = database->query("SELECT player_id, pet_index, card FROM shared_pets");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnInt(0), session.playerId);
    EXPECT_EQ(row.columnInt(1), 4);
    // The name is searched with its quotes, so it has to be stored as a complete quoted string.
    EXPECT_NE(row.columnText(2).find("\"Embercub\""), std::string::npos);
}

TEST_F(ShareServices, AnythingButACardGetsTheFailureAndNothingIsStored) {
    const Session session = client().start("share-a");
    struct Case {
        const char* name;
        size_t index;
        rt::Value value;
    };
    // The other 17 values stay valid in each case, so a refusal can only come from the replaced
    // one. 2147483648.0 is 2^31, one more than the largest 32-bit int.
    const std::vector<Case> cases = {
        {"a name of 300 characters", 1, rt::Value(std::string(300, 'x'))},
        {"an image not on the web", 3, rt::Value("file:///etc/passwd")},
        {"a number as a text", 7, rt::Value("12")},
        {"a level of 0", 7, rt::Value(0)},
        {"a percent above 100", 6, rt::Value(101)},
        {"a fraction", 9, rt::Value(6.5)},
        {"past the int limit", 12, rt::Value(2147483648.0)},
        {"a text as a number", 0, rt::Value(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new card for each round keeps one case's bad value out of the next.
        std::vector<rt::Value> card = shareCard();
        card[c.index] = c.value;
        const rt::ArrayPtr reply = entry(session, card);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->at(1), rt::Value("Failed to get url"));
    }
    std::vector<rt::Value> shorter = shareCard();
    // The count itself is checked too: 17 values are refused here and 19 below, although the
    // values present are good.
    shorter.pop_back();
    EXPECT_EQ(entry(session, shorter)->at(1), rt::Value("Failed to get url"));
    std::vector<rt::Value> longer = shareCard();
    longer.push_back(rt::Value("more"));
    EXPECT_EQ(entry(session, longer)->at(1), rt::Value("Failed to get url"));
    // Counted once at the end, this covers all ten refused calls: eight cases and the two wrong
    // lengths.
    EXPECT_EQ(storedCards(), 0);
}

class ShareServicesOnABase : public StandinFixture {
protected:
    // The base SetUp is not called; the server is started here instead, because the link base is
    // an option given at start.
    void SetUp() override {
        ServerOptions options;
        // There is no slash at the end, and the expected link has exactly one between the base and
        // "collection".
        options.shareBase = "https://pets.example/s";
        startServer(std::move(options));
    }
};

TEST_F(ShareServicesOnABase, TheLinksStartWithTheGivenBase) {
    const Session session = client().start("share-b");
    const auto body = client().sendBatch(session, StandinClient::batch({{"shareBeast", shareCard()}}));
    ASSERT_TRUE(body);
    const rt::ArrayPtr reply = StandinClient::decodeReply(*body)->at(1).as<rt::Array>()->at(0).as<rt::Array>();
    EXPECT_EQ(reply->at(1), rt::Value("https://pets.example/s/collection/" + std::to_string(session.playerId)));
}

} // namespace
} // namespace standin::test
