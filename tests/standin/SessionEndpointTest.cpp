#include "StandinFixture.h"

#include "rt/app/Config.h"

#include <algorithm>

namespace standin::test {
namespace {

class SessionEndpoint : public StandinFixture {};

// The type check has to come first, because get_ref throws when the value is not a string. Only
// lowercase hex digits pass, and 31 or 33 characters fail.
bool isToken(const nlohmann::json& value) {
    if (!value.is_string())
        return false;
    const std::string& text = value.get_ref<const std::string&>();
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

TEST_F(SessionEndpoint, StartCreatesAPlayerAndTheSameUuidGetsItAgain) {
    const nlohmann::json first = client().startSession({"device-uuid-1"});
    // A reply without the flag counts as failed. Stopping here matters: first is const, and
    // operator[] on a const JSON object requires the key to exist.
    ASSERT_TRUE(first.value("success", false)) << first.dump();
    EXPECT_GT(first["playerId"].get<int64_t>(), 0);
    EXPECT_EQ(first["uuid"], "device-uuid-1");
    EXPECT_TRUE(isToken(first["phpSessId"]));
    EXPECT_TRUE(isToken(first["sessionKey"]));
    EXPECT_EQ(first["time"], kServerTime);
    EXPECT_EQ(first["language"], "en");
    EXPECT_FALSE(first.contains("patchUrl"));
    EXPECT_EQ(first["uuids"], nlohmann::json({"device-uuid-1"}));
    EXPECT_EQ(first["playerIds"], nlohmann::json({first["playerId"]}));
    // One uuid was sent, so each of these lists must have exactly one element. The key is streamed
    // so that a failure names the list.
    for (const char* key : {"playerNames", "isDebugs", "traceEnableds", "platformIdHashesCrc",
                            "platformIdHashesMd5", "abTestIds", "abTestGroupIds"})
        EXPECT_EQ(first[key].size(), 1u) << key;
    EXPECT_EQ(first["abTestID"], 0);
    EXPECT_EQ(first["alliance_id"], -1);

    const nlohmann::json second = client().startSession({"device-uuid-1"});
    EXPECT_EQ(second["playerId"], first["playerId"]);
    // The player stays the same, but each start has to hand out a fresh key and a fresh session
    // id.
    EXPECT_NE(second["sessionKey"], first["sessionKey"]);
    EXPECT_NE(second["phpSessId"], first["phpSessId"]);
}

TEST_F(SessionEndpoint, SeveralUuidsGetTheirOwnPlayersAndTheFirstIsPlayed) {
    const nlohmann::json start = client().startSession({"uuid-a", "uuid-b"});
    ASSERT_TRUE(start.value("success", false)) << start.dump();
    EXPECT_EQ(start["uuids"], nlohmann::json({"uuid-a", "uuid-b"}));
    // Position links the two lists: playerIds[0] belongs to uuid-a and playerIds[1] to uuid-b.
    EXPECT_NE(start["playerIds"][0], start["playerIds"][1]);
    EXPECT_EQ(start["playerId"], start["playerIds"][0]);
    EXPECT_EQ(start["uuid"], "uuid-a");

    // A registration of one more uuid, then the start with all three.
    const nlohmann::json added = client().startSession({"uuid-c"});
    const nlohmann::json all = client().startSession({"uuid-a", "uuid-b", "uuid-c"});
    // The expected ids come from two earlier replies, so this shows both that known uuids keep
    // their players and that the reply follows the order of the request.
    EXPECT_EQ(all["playerIds"],
              nlohmann::json({start["playerIds"][0], start["playerIds"][1], added["playerId"]}));
}

TEST_F(SessionEndpoint, ResumeRenewsTheKeyOfTheCurrentSession) {
    const Session session = client().start("resume-uuid");
    const nlohmann::json resumed = client().resume(session.uuid, session.phpSessId, session.sessionKey);
    ASSERT_TRUE(resumed.value("success", false)) << resumed.dump();
    EXPECT_EQ(resumed["uuid"], session.uuid);
    EXPECT_EQ(resumed["reloadRequired"], false);
    EXPECT_EQ(resumed["playerId"], session.playerId);
    EXPECT_EQ(resumed["time"], kServerTime);
    EXPECT_TRUE(resumed.contains("lastViewTimeResult"));
    EXPECT_TRUE(resumed.contains("abTestId") && resumed.contains("abTestGroupId"));
    ASSERT_TRUE(isToken(resumed["sessionKey"]));
    EXPECT_NE(resumed["sessionKey"], session.sessionKey);

    // The old key is dead, the new one works under the same session id.
    const auto batch = StandinClient::batch({{"reticulateSplines", {}}});
    EXPECT_EQ(StandinClient::errorCode(*client().sendBatch(session, batch)), 0x80000001u);
    // Only the key is exchanged in the copy. The session id stays, so an accepted batch proves
    // that the resume renewed the key in place.
    Session renewed = session;
    renewed.sessionKey = resumed["sessionKey"];
    EXPECT_EQ(StandinClient::errorCode(*client().sendBatch(renewed, batch)), 0u);
}

TEST_F(SessionEndpoint, ResumeOfASessionThatAnotherStartReplacedAsksForAReload) {
    const Session old = client().start("stale-uuid");
    // The result is dropped on purpose: this start matters only for replacing the session held in
    // old.
    client().start("stale-uuid");
    const nlohmann::json resumed = client().resume(old.uuid, old.phpSessId, old.sessionKey);
    ASSERT_TRUE(resumed.value("success", false)) << resumed.dump();
    // Being replaced is not an error. The resume still succeeds with the same player and a usable
    // key, and only this flag differs from a normal resume.
    EXPECT_EQ(resumed["reloadRequired"], true);
    EXPECT_EQ(resumed["playerId"], old.playerId);

    // The client goes on under the session id it holds, with the new key.
    Session renewed = old;
    renewed.sessionKey = resumed["sessionKey"];
    const auto batch = StandinClient::batch({{"reticulateSplines", {}}});
    EXPECT_EQ(StandinClient::errorCode(*client().sendBatch(renewed, batch)), 0u);
}

TEST_F(SessionEndpoint, RefusesRequestsItCannotServe) {
    const std::string projectId = rt::Config::instance().getString("projectId");
    struct Case {
        const char* what;
        httplib::Params params;
        uint32_t errorCode;
    };
    // The first row has a well-formed uuid list, so only its project can be refused, and that has
    // a code of its own. The other rows send the right project and share 0x80000001.
    const Case cases[] = {
        {"another project", {{"uuids", R"(["u1"])"}, {"projectId", "42"}}, 0x80000002},
        {"no uuids", {{"uuids", "[]"}, {"projectId", projectId}}, 0x80000001},
        {"uuids not JSON", {{"uuids", "u1"}, {"projectId", projectId}}, 0x80000001},
        {"malformed uuid", {{"uuids", R"(["a b"])"}, {"projectId", projectId}}, 0x80000001},
        {"resume of an unknown uuid",
         {{"uuid", "nobody"},
          {"sessionKey", "k"},
          {"phpSessionId", "s"},
          {"projectId", projectId},
          {"resume", "true"}},
         0x80000001},
    };
    for (const Case& test : cases) {
        // postForJson is used directly because startSession always sends the configured project
        // and a proper JSON list.
        const nlohmann::json reply = client().postForJson("/php/get_player_info.php", test.params);
        // The defaults are chosen to fail: a reply without "success" reads as true, and one
        // without "errorCode" reads as 0, which no case expects.
        EXPECT_EQ(reply.value("success", true), false) << test.what;
        EXPECT_EQ(reply.value("errorCode", 0u), test.errorCode) << test.what;
    }
}

} // namespace
} // namespace standin::test
