/*
 * Checks the hooks that let a test script faults into the server's replies. A script names a
 * service, or "*" for any transaction, and an action; the tests queue scripts through the client,
 * send a batch of one transaction and look at the raw result. The server's log then tells whether
 * the transaction was carried out, which separates a lost request from a lost reply. Unless it
 * gives a count, a script is used up by one matching request.
 */
#include "StandinFixture.h"

#include "rt/lang/Array.h"

namespace standin::test {
namespace {

class TestHooks : public StandinFixture {
protected:
    // The base class creates the server and the client, so it must run before a session can be
    // started.
    void SetUp() override {
        StandinFixture::SetUp();
        m_Session = client().start("hooks-uuid");
    }
    // Returns the raw HTTP result, not a decoded reply, because the tests need the status, the
    // exact body and the case of no response at all.
    httplib::Result ping(const std::string& service = "reticulateSplines") {
        return client().postBatch(m_Session, StandinClient::batch({{service, {}}}), {});
    }
    // How many transactions of the service reached it.
    int received(const std::string& service) {
        // Counts over the whole log since the server started, so a test that sends several batches
        // compares running totals.
        int count = 0;
        for (const auto& entry : client().log())
            count += entry["service"] == service ? 1 : 0;
        return count;
    }

    Session m_Session;
};

TEST_F(TestHooks, ScriptedFaultsReplaceTheReply) {
    struct Case {
        // An errorCode of 0 means the body carries no error code, and a null body means that its
        // text is not compared.
        nlohmann::json script;
        int status;
        uint32_t errorCode;
        const char* body;
    };
    // Error codes may be given as hexadecimal text or as a number: 2147483653 is 2147483648 + 5,
    // which is 0x80000005. The "empty" action sends no body unless the script supplies one, as
    // with the proxy page.
    const Case cases[] = {
        {{{"service", "*"}, {"action", "error"}, {"code", "0x80000003"}}, 200, 0x80000003, nullptr},
        {{{"service", "reticulateSplines"}, {"action", "error"}, {"code", 2147483653u}},
         200,
         0x80000005,
         nullptr},
        {{{"service", "*"}, {"action", "http"}, {"status", 503}}, 503, 0, ""},
        {{{"service", "*"}, {"action", "empty"}}, 200, 0, ""},
        {{{"service", "*"}, {"action", "empty"}, {"body", "<html>proxy</html>"}},
         200,
         0,
         "<html>proxy</html>"},
    };
    // Each script is spent by the one ping that follows it, so the cases do not run into each
    // other.
    for (const Case& test : cases) {
        client().script(test.script);
        const auto result = ping();
        ASSERT_TRUE(result) << test.script.dump();
        EXPECT_EQ(result->status, test.status) << test.script.dump();
        EXPECT_EQ(StandinClient::errorCode(result->body), test.errorCode) << test.script.dump();
        if (test.body) {
            EXPECT_EQ(result->body, test.body) << test.script.dump();
        }
    }
    EXPECT_EQ(received("reticulateSplines"), 0) << "a failed request reaches no service";
}

TEST_F(TestHooks, AScriptHitsMatchingRequestsForItsCount) {
    // The code is read as hexadecimal without the 0x prefix too. With a count of 2, the third
    // matching request below gets a normal reply again.
    client().script({{"service", "logIssue"}, {"action", "error"}, {"code", "80000001"}, {"count", 2}});
    // A request for another service neither gets the fault nor uses up the count, as the two hits
    // that follow show.
    EXPECT_EQ(StandinClient::errorCode(ping()->body), 0u) << "another service is not hit";
    EXPECT_EQ(StandinClient::errorCode(ping("logIssue")->body), 0x80000001u);
    EXPECT_EQ(StandinClient::errorCode(ping("logIssue")->body), 0x80000001u);
    EXPECT_EQ(StandinClient::errorCode(ping("logIssue")->body), 0u);

    // This script is still waiting when the reset arrives, so the good reply afterwards can only
    // come from the reset.
    client().script({{"service", "logIssue"}, {"action", "error"}, {"code", "80000001"}});
    ASSERT_EQ(client().http().Post("/__standin/reset")->status, 200);
    EXPECT_EQ(StandinClient::errorCode(ping("logIssue")->body), 0u) << "reset drops scripts";
}

TEST_F(TestHooks, AServerMessageRidesAtTheEndOfAGoodReply) {
    client().script(
        {{"service", "*"}, {"action", "message"}, {"message", {{"code", "80000006"}, {"text", "soon"}}}});
    const rt::ArrayPtr reply = StandinClient::decodeReply(ping()->body);
    ASSERT_TRUE(reply);
    const auto entries = reply->at(1).as<rt::Array>();
    // One transaction was sent but two entries come back: its own answer first, then the message.
    ASSERT_EQ(entries->length(), 2u);
    const auto message = entries->at(1).as<rt::Array>();
    EXPECT_EQ(message->at(0).get("serviceName"), rt::Value("serverMessage"));
    EXPECT_EQ(message->at(1), rt::Value("80000006"));
    EXPECT_EQ(message->at(2), rt::Value("soon"));
    EXPECT_EQ(received("reticulateSplines"), 1);
}

TEST_F(TestHooks, ADroppedReplyIsLostAfterOrBeforeTheWork) {
    client().script({{"service", "*"}, {"action", "drop"}});
    // The result is false when no HTTP response arrived at all, unlike a response with a bad
    // status.
    EXPECT_FALSE(ping());
    EXPECT_EQ(received("reticulateSplines"), 1) << "a lost reply: the batch was carried out";

    // With process false the connection is dropped before the batch runs, so the count stays at 1
    // where the first drop had raised it.
    client().script({{"service", "*"}, {"action", "drop"}, {"process", false}});
    EXPECT_FALSE(ping());
    EXPECT_EQ(received("reticulateSplines"), 1) << "a lost request: nothing was carried out";
}

TEST_F(TestHooks, SessionRequestsAreScriptedByTheirOwnName) {
    // This script is queued first, yet "*" covers transactions only. The session requests below
    // pass it by and it is left for the final ping.
    client().script({{"service", "*"}, {"action", "http"}, {"status", 500}});
    client().script({{"service", "get_player_info"}, {"action", "http"}, {"status", 404}});
    // Two scripts for the same name are used in the order they were sent: the first request gets
    // the 404 and the next the error code.
    client().script({{"service", "get_player_info"}, {"action", "error"}, {"code", "0x80000006"}});
    const auto notFound = client().http().Post("/php/get_player_info.php", httplib::Params{{"uuids", "[]"}});
    ASSERT_TRUE(notFound);
    EXPECT_EQ(notFound->status, 404);
    const nlohmann::json maintenance = client().startSession({"hooks-uuid"});
    EXPECT_EQ(maintenance["success"], false);
    EXPECT_EQ(maintenance["errorCode"], 0x80000006u);
    EXPECT_EQ(ping()->status, 500) << "the transaction script was still waiting";
}

TEST_F(TestHooks, RefusesMalformedScripts) {
    // In turn: not an object, an unknown action, an error without a code, a code that is not
    // hexadecimal, a status that is no HTTP status, and a delay that is not a number.
    for (const char* script :
         {"[]", R"({"action": "explode"})", R"({"action": "error"})", R"({"action": "error", "code": "xyz"})",
          R"({"action": "http", "status": 7})", R"({"action": "delay", "ms": "long"})"}) {
        const auto result = client().http().Post("/__standin/script", script, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << script;
    }
}

} // namespace
} // namespace standin::test
