// The clock test hook: the server's time runs ahead by what tests ask.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

#include <gtest/gtest.h>

#include <string>

namespace standin::test {
namespace {

class ClockHook : public StandinFixture {
protected:
    // The server time of a transaction reply's header.
    int64_t replyTime(const Session& session) {
        // Every reply has the header as its first entry, so the service called here matters only
        // as something to ask.
        const auto body = client().sendBatch(session, StandinClient::batch({{"getLastViewTime", {}}}));
        const rt::ArrayPtr reply = body ? StandinClient::decodeReply(*body) : nullptr;
        EXPECT_TRUE(reply);
        // Without a reply the result is -1, which matches no expected time, so the test fails
        // instead of reading through null.
        return reply ? static_cast<int64_t>(reply->at(0).get("time").toNumber()) : -1;
    }

    // Returns the HTTP status, or 0 when no response came. The parse is told not to throw, so a
    // body that isn't JSON yields a discarded value.
    int advance(const std::string& body, nlohmann::json* reply = nullptr) {
        const auto result = client().http().Post("/__standin/clock", body, "application/json");
        EXPECT_TRUE(result);
        if (result && reply)
            *reply = nlohmann::json::parse(result->body, nullptr, false);
        return result ? result->status : 0;
    }
};

TEST_F(ClockHook, LaterRequestsSeeTheClockAheadByEveryAdvance) {
    const Session session = client().start("clock-uuid");
    EXPECT_EQ(replyTime(session), kServerTime);
    nlohmann::json reply;
    EXPECT_EQ(advance(R"({"advance": 61})", &reply), 200);
    EXPECT_EQ(reply["advance"], 61);
    EXPECT_EQ(replyTime(session), kServerTime + 61);
    EXPECT_EQ(advance(R"({"advance": 150})", &reply), 200);
    // The hook answers with the total so far, 61 + 150 = 211, not with the last step.
    EXPECT_EQ(reply["advance"], 211);
    EXPECT_EQ(replyTime(session), kServerTime + 211);
}

TEST_F(ClockHook, RefusesAnythingButForwardWholeSeconds) {
    const Session session = client().start("clock-uuid");
    // The last number is 2^64 - 1, which would turn into -1 if it were forced into a signed 64-bit
    // value.
    for (const char* body :
         {"", "[]", "{}", R"({"advance": -1})", R"({"advance": 1.5})", R"({"advance": "9"})",
          R"({"advance": 99999999999})", R"({"advance": 18446744073709551615})"})
        EXPECT_EQ(advance(body), 400) << body;
    EXPECT_EQ(replyTime(session), kServerTime);
}

TEST(ClockHookOff, IsOnlyOfferedWithTestHooks) {
    vex::test::TempDir folder;
    // Starts a server of its own with nothing but a database path set. The folder is declared
    // first so that it outlives the server using the file in it.
    Server server(ServerOptions(folder.file("standin.db")));
    const int port = server.start(0);
    ASSERT_GT(port, 0);
    StandinClient client(port);
    const auto result = client.http().Post("/__standin/clock", R"({"advance": 5})", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
}

} // namespace
} // namespace standin::test
