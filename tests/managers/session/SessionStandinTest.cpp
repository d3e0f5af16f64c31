// The client's session layer against the stand-in server on loopback: session
// start, the transaction protocol with its checksum, scripted faults and
// HTTPS. The server runs in-process; the client drives real HTTP through the
// curl transport, with the manual clock for its own timing.

#ifdef VEX_HAVE_STANDIN

#include "managers/ManagerTestSupport.h"
#include "managers/StandinClientTest.h"

#include "engine/app/Globals.h"
#include "managers/assets/LoadManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/net/CurlHttpTransport.h"
#include "rt/net/HttpRequest.h"
#include "standin/Server.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using managers::PlatformManager;
using managers::TransactionManager;
using nlohmann::json;

// Hands every request to curl and keeps a copy, so a test can read the bytes
// that went over the wire.
class RecordingTransport : public rt::HttpTransport {
public:
    explicit RecordingTransport(std::shared_ptr<rt::CurlHttpTransport> curl) : m_Curl(std::move(curl)) {}

    rt::HttpTransferId start(const rt::HttpRequest& request,
                             std::shared_ptr<rt::HttpReceiver> receiver) override {
        requests.push_back(request);
        return m_Curl->start(request, std::move(receiver));
    }
    void cancel(rt::HttpTransferId id) override { m_Curl->cancel(id); }
    void poll() override { m_Curl->poll(); }
    std::size_t activeTransfers() const override { return m_Curl->activeTransfers(); }

    std::vector<rt::HttpRequest> requests;

private:
    std::shared_ptr<rt::CurlHttpTransport> m_Curl;
};

class SessionStandinTest : public vex::test::StandinClientTest {
protected:
    void SetUp() override {
        StandinClientTest::SetUp();
        services = std::make_shared<vex::test::RecordingSessionServices>();
        managers::SessionServices::install(services);
    }

    void TearDown() override {
        managers::PlatformManager::reset();
        managers::TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LoadManager::reset();
        game::Globals::reset();
        transport.reset();
        StandinClientTest::TearDown();
    }

    // Starts the stand-in (HTTPS when given a certificate) and points the
    // client at it through its settings alone, as a player's machine would:
    // "serverUrl" (scheme included), the default "serverBranch" and, for a
    // certificate of our own, "httpCaFile".
    void startServer(const std::string& certificate = "", const std::string& key = "") {
        // The curl transport reads its CA file when it is made.
        rt::Config::instance().set("httpCaFile", certificate);
        standin::ServerOptions options;
        options.tlsCertPath = certificate;
        options.tlsKeyPath = key;
        ASSERT_NO_FATAL_FAILURE(startStandin(std::move(options)));
        transport = std::make_shared<RecordingTransport>(curl);
        rt::setHttpTransport(transport);

        game::Globals::reset();
        game::Globals::loadSettings();
        // The branch segment is part of every request path.
        ASSERT_FALSE(game::Globals::s_Branch.empty());
        ASSERT_EQ(game::Globals::TRANSACTIONS_URL, server->baseUrl() + game::Globals::s_Branch + "/");
        game::Globals::s_BuildIdentifier = "1.0.0";
        managers::TimeManager::init();
        TransactionManager::init();
    }
    // The transaction requests sent so far, as the server received them.
    std::vector<vex::test::DecodedRequest> transactionRequests() const {
        std::vector<vex::test::DecodedRequest> decoded;
        for (const rt::HttpRequest& request : transport->requests) {
            if (request.url == game::Globals::TRANSACTIONS_URL + "php/transactions.php")
                decoded.push_back(vex::test::decodeTransactionRequest(request.body));
        }
        return decoded;
    }

    void startSession() {
        PlatformManager::init();
        ASSERT_TRUE(pumpUntil([] { return PlatformManager::inited(); })) << allLog();
        services->calls.clear();
    }

    TransactionManager::Callback recorder(std::string name) {
        return [this, name](const rt::ArrayPtr&) { delivered.push_back(name); };
    }

    std::shared_ptr<RecordingTransport> transport;
    std::shared_ptr<vex::test::RecordingSessionServices> services;
    std::vector<std::string> delivered;
};

TEST_F(SessionStandinTest, NewUuidGetsAPlayerAndTheSameUuidTheSamePlayer) {
    startServer();
    startSession();
    const double playerId = game::Globals::playerID;
    EXPECT_GT(playerId, 0);
    EXPECT_FALSE(game::Globals::getSessionKey().empty());
    EXPECT_FALSE(game::Globals::phpSessID.empty());
    ASSERT_EQ(PlatformManager::s_Uuids.size(), 1u);
    EXPECT_EQ(PlatformManager::s_Uuids[0].m_PlayerId, playerId);
    const std::string uuid = PlatformManager::s_Uuids[0].m_Uuid;
    const std::string sessionKey = game::Globals::getSessionKey();

    // A second start from the same "userGuid" plays the same account.
    PlatformManager::reset();
    game::Globals::phpSessID.clear();
    game::Globals::setSessionKey("");
    game::Globals::playerID = -1;
    startSession();
    EXPECT_EQ(game::Globals::playerID, playerId);
    EXPECT_EQ(PlatformManager::s_Uuids[0].m_Uuid, uuid);

    // Neither side writes the credentials into the log.
    EXPECT_FALSE(hasLog(uuid)) << allLog();
    EXPECT_FALSE(hasLog(sessionKey));
}

TEST_F(SessionStandinTest, BatchOfThreeIsAnsweredInOrder) {
    startServer();
    startSession();
    auto issue = rt::Object::create();
    issue->set("issueMsg", "test issue");
    TransactionManager::queue("reticulateSplines", recorder("first"));
    TransactionManager::queue("logIssue", recorder("second"), issue);
    TransactionManager::queue("reticulateSplines", recorder("third"));
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([this] { return delivered.size() == 3; })) << allLog();
    EXPECT_EQ(delivered, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_GT(managers::TimeManager::serverTime(), 0);
    EXPECT_TRUE(services->calls.empty()) << testing::PrintToString(services->calls);
}

TEST_F(SessionStandinTest, SessionStartAndBatchesShareOneKeptConnection) {
    startServer();
    startSession();
    for (const char* name : {"first", "second", "third"}) {
        TransactionManager::queue("reticulateSplines", recorder(name));
        TransactionManager::flush();
        ASSERT_TRUE(pumpUntil([this, name] { return !delivered.empty() && delivered.back() == name; }))
            << allLog();
    }
    // No connect per request: neither a connect's cost nor a burst of them
    // at the server's listen queue.
    EXPECT_EQ(curl->connectionsOpened(), 1u);
}

TEST_F(SessionStandinTest, PinnedBatchDecodesOnTheServerWithAMatchingChecksum) {
    startServer();
    startSession();
    // Before the first synchronisation the timestamp is "0".
    managers::TimeManager::reset();
    managers::TimeManager::init();
    TransactionManager::queue("a", recorder("a"), 1000000001.4, 1000000000, 2.00000000004, rt::num::kNaN);
    TransactionManager::flush();
    // Answered, not refused: the server's checksum matched the client's.
    ASSERT_TRUE(pumpUntil([this] { return !delivered.empty(); })) << allLog();
    EXPECT_TRUE(services->calls.empty()) << testing::PrintToString(services->calls);

    const std::vector<vex::test::DecodedRequest> sent = transactionRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields.at("timestamp"), "0");
    EXPECT_EQ(sent[0].fields.at("batchDataEncoded2"), "CQMBCQUBBgNhCQkBBhUxMDAwMDAwMDAxBUHNzWUAAAAABAIEAA==");
    EXPECT_EQ(sent[0].fields.at("crc"),
              std::to_string(vex::test::serverChecksum(game::Globals::phpSessID, "0", sent[0].batch)));

    json params;
    for (const json& entry : serverLog()) {
        if (entry["service"] == "a")
            params = entry["params"];
    }
    EXPECT_EQ(params, json::parse(R"(["1000000001", 1000000000, 2, 0])")) << params.dump();
}

TEST_F(SessionStandinTest, ChecksumMismatchGivesTheHashErrorReaction) {
    startServer();
    startSession();
    // The server keeps the start value it was made with.
    rt::Config::instance().set("checksumStart", 1);
    TransactionManager::queue("reticulateSplines", recorder("nop"));
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([this] {
        return services->count("reestablishSessionWithModal hash_function_mismatch") == 1;
    })) << allLog();
    EXPECT_TRUE(hasLog("Hash function mismatch: lastHashValue: "));
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(TransactionManager::inFlightCount(), 1u);
}

TEST_F(SessionStandinTest, ScriptedMaintenanceMessageShowsMaintenance) {
    startServer();
    startSession();
    script({{"service", "*"}, {"action", "message"}, {"code", "0x80000006"}, {"message", "back soon"}});
    TransactionManager::queue("reticulateSplines", recorder("nop"));
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([this] { return !delivered.empty(); })) << allLog();
    EXPECT_EQ(services->count("reestablishSessionWithModal server_maintenance_desc"), 1);
    EXPECT_TRUE(hasLog("back soon"));
}

// A lost reply, and an empty one (which says nothing about the batch either),
// both cool down and count towards the limit of three re-sends.
TEST_F(SessionStandinTest, LostAndEmptyRepliesCoolDownAndAreSentThreeTimesMore) {
    for (const char* action : {"drop", "empty"}) {
        SCOPED_TRACE(action);
        TearDown();
        SetUp();
        delivered.clear();
        startServer();
        startSession();
        script({{"service", "reticulateSplines"}, {"action", action}, {"count", 4}});
        TransactionManager::queue("reticulateSplines", recorder("nop"));
        TransactionManager::flush();
        for (int attempt = 0; attempt < 4; ++attempt) {
            SCOPED_TRACE(attempt);
            ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
            clock->advance(TransactionManager::kErrorCooldownMilliseconds - 1);
            TransactionManager::flush();
            EXPECT_TRUE(TransactionManager::isLastCallComplete());
            clock->advance(1);
            TransactionManager::flush();
            EXPECT_FALSE(TransactionManager::isLastCallComplete());
            EXPECT_EQ(services->count("transactionErrorWithModal lost_connection_info"),
                      attempt == 3 ? 1 : 0);
        }
        // The fifth send is answered.
        ASSERT_TRUE(pumpUntil([this] { return !delivered.empty(); })) << allLog();
        EXPECT_EQ(TransactionManager::retryCount(), 0);
        EXPECT_EQ(transactionRequests().size(), 5u);
        EXPECT_EQ(TransactionManager::retryTimes(), (std::vector<int32_t>{3000, 3000, 3000, 3000}));
        EXPECT_TRUE(hasLog("TransactionManager error... waiting 3 seconds before retry"));
        EXPECT_TRUE(hasLog("Hit max limit of 3 in TransactionManager (3000, 3000, 3000)."));
    }
}

TEST_F(SessionStandinTest, WatchdogFiresOncePastFiftySecondsOnTheManualClock) {
    startServer();
    startSession();
    // The reply takes a moment of real time; the client's clock runs ahead meanwhile.
    script({{"service", "reticulateSplines"}, {"action", "delay"}, {"ms", 300}});
    TransactionManager::queue("reticulateSplines", recorder("nop"));
    TransactionManager::flush();
    ASSERT_FALSE(TransactionManager::isLastCallComplete());
    clock->advance(50000);
    TransactionManager::flush();
    EXPECT_FALSE(TransactionManager::isTimeoutTriggered());
    clock->advance(1);
    TransactionManager::flush();
    EXPECT_TRUE(TransactionManager::isTimeoutTriggered());
    EXPECT_TRUE(hasLog("TransactionManager timeout: (0, 0, 0) seconds: 50.001")) << allLog();
    clock->advance(60000);
    TransactionManager::flush();
    EXPECT_EQ(services->count("transactionErrorWithModal lost_connection_info"), 1);

    // The late reply is still delivered; the watchdog stays quiet for good.
    ASSERT_TRUE(pumpUntil([this] { return !delivered.empty(); })) << allLog();
    TransactionManager::queue("reticulateSplines", recorder("again"));
    TransactionManager::flush();
    clock->advance(120000);
    TransactionManager::flush();
    EXPECT_EQ(services->count("transactionErrorWithModal lost_connection_info"), 1);
}

TEST_F(SessionStandinTest, StartAfterUnavailableRetriesFromTheAlert) {
    startServer();
    script({{"service", "get_player_info"}, {"action", "http"}, {"status", 503}});
    PlatformManager::init();
    ASSERT_TRUE(pumpUntil([this] { return !services->alerts.empty(); })) << allLog();
    EXPECT_EQ(services->calls, std::vector<std::string>{"alert server_maintenance_desc"});
    services->pressLastAlert();
    // The retry waits out the back-off's first second.
    clock->advance(PlatformManager::kResumeBackoffInitialMs);
    ASSERT_TRUE(pumpUntil([] { return PlatformManager::inited(); })) << allLog();
}

TEST_F(SessionStandinTest, ResumeRenewsTheSession) {
    startServer();
    startSession();
    std::string outcome;
    PlatformManager::resumeSessionStart([&outcome] { outcome = "complete"; },
                                        [&outcome] { outcome = "error"; });
    ASSERT_TRUE(pumpUntil([&outcome] { return !outcome.empty(); })) << allLog();
    EXPECT_EQ(outcome, "complete");
    // Transactions go on with the renewed key.
    TransactionManager::queue("reticulateSplines", recorder("nop"));
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([this] { return !delivered.empty(); })) << allLog();

    // An empty reply and an unavailable server end in the failure callback too.
    for (const json& fault : {json{{"action", "empty"}}, json{{"action", "http"}, {"status", 503}}}) {
        SCOPED_TRACE(fault.dump());
        json scripted = fault;
        scripted["service"] = "get_player_info";
        script(scripted);
        outcome.clear();
        clock->advance(PlatformManager::kResumeBackoffMaxMs);
        PlatformManager::resumeSessionStart([&outcome] { outcome = "complete"; },
                                            [&outcome] { outcome = "error"; });
        ASSERT_TRUE(pumpUntil([&outcome] { return !outcome.empty(); })) << allLog();
        EXPECT_EQ(outcome, "error");
    }
    EXPECT_EQ(services->count("reestablishSessionWithModal server_maintenance_desc"), 1);
}

TEST_F(SessionStandinTest, HttpsWorksLikeHttp) {
    const std::string certificate = serverFolder.file("cert.pem").string();
    const std::string key = serverFolder.file("key.pem").string();
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                                key + " -out " + certificate + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "openssl cannot make a test certificate here";
    startServer(certificate, key);
    ASSERT_EQ(game::Globals::TRANSACTIONS_URL.rfind("https://", 0), 0u) << game::Globals::TRANSACTIONS_URL;
    startSession();
    TransactionManager::queue("reticulateSplines", recorder("nop"));
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([this] { return !delivered.empty(); })) << allLog();
}

} // namespace

#endif
