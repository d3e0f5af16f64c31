#pragma once

// Shared by the tests of the server session managers: recording services,
// a fixture with a manual clock, a fake HTTP transport, a fresh storage
// folder and captured log lines, and helpers that read and answer the
// transaction protocol the way the server does.

#include "managers/session/SessionServices.h"

#include "rt/Forward.h"
#include "rt/lang/Value.h"
#include "rt/net/FakeHttpTransport.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vex::test {

// Every call becomes one line in `calls` ("reestablishSessionWithModal
// server_maintenance_desc", "alert new_client_required_desc", ...). Alerts
// keep their buttons so a test can press them.
class RecordingSessionServices : public managers::SessionServices {
public:
    struct Alert {
        std::string message;
        std::string buttonLabel;
        AlertButton onButton;
    };

    void transactionErrorWithModal(std::string_view, std::string_view messageTag) override {
        record("transactionErrorWithModal", messageTag);
    }
    void reestablishSessionWithModal(std::string_view, std::string_view messageTag) override {
        record("reestablishSessionWithModal", messageTag);
    }
    void reestablishSessionAndReloadWithModal(std::string_view, std::string_view messageTag) override {
        record("reestablishSessionAndReloadWithModal", messageTag);
    }
    void forceReloadWithModal(std::string_view, std::string_view messageTag) override {
        record("forceReloadWithModal", messageTag);
    }
    void reestablishSession() override { record("reestablishSession"); }
    void idleForever() override { record("idleForever"); }
    void showNativeAlert(std::string_view, std::string_view message, std::string_view buttonLabel,
                         AlertButton onButton) override {
        record("alert", message);
        alerts.push_back({std::string(message), std::string(buttonLabel), std::move(onButton)});
    }
    std::string localizedMessage(std::string_view tag) override {
        auto found = texts.find(std::string(tag));
        return found == texts.end() ? std::string(tag) : found->second;
    }
    std::string region() override { return "en"; }
    void openStorePage() override { record("openStorePage"); }
    // Kept apart from `calls`: the please-wait text is no alert.
    void showReconnecting(bool isReconnecting) override {
        reconnecting = isReconnecting;
        reconnectingShown += isReconnecting ? 1 : 0;
    }
    void setChatLanguage(std::string_view language) override { record("setChatLanguage", language); }
    int32_t currentChatRoomNumber() override { return 7; }
    void setGlobalDataFile(std::string_view name) override { record("setGlobalDataFile", name); }
    void setAllianceMembership(int32_t allianceId, int32_t allianceRank) override {
        record("setAllianceMembership", std::to_string(allianceId) + " " + std::to_string(allianceRank));
    }
    void setPvpLastViewTime(int32_t time) override { record("setPvpLastViewTime", std::to_string(time)); }
    void replaceAbTestTags(int32_t abTestId, int32_t abTestGroupId) override {
        record("replaceAbTestTags", std::to_string(abTestId) + " " + std::to_string(abTestGroupId));
    }
    void updateHud() override { ++hudUpdates; }
    void updateAssets(double elapsedMs, uint32_t) override { assetElapsed.push_back(elapsedMs); }

    // Presses the only button of the last alert.
    void pressLastAlert() {
        ASSERT_FALSE(alerts.empty());
        AlertButton button = alerts.back().onButton;
        button();
    }
    int count(std::string_view line) const {
        int found = 0;
        for (const std::string& call : calls)
            found += call == line ? 1 : 0;
        return found;
    }

    std::vector<std::string> calls;
    std::vector<Alert> alerts;
    std::map<std::string, std::string> texts;
    int hudUpdates = 0;
    bool reconnecting = false;
    int reconnectingShown = 0;
    std::vector<double> assetElapsed;

private:
    void record(std::string_view what, std::string_view detail = "") {
        calls.push_back(detail.empty() ? std::string(what) : std::string(what) + " " + std::string(detail));
    }
};

// The test server's base URL: setting "serverUrl" plus branch "b".
inline constexpr const char* kServerBase = "http://game.test/b/";
inline constexpr const char* kTransactionsUrl = "http://game.test/b/php/transactions.php";
inline constexpr const char* kPlayerInfoUrl = "http://game.test/b/php/get_player_info.php";

// What the server reads from a transaction request.
struct DecodedRequest {
    std::map<std::string, std::string> fields;
    // The decoded batch: [[serviceName, params], ...].
    rt::ArrayPtr batch;
    // The names of the batch's services, in order.
    std::vector<std::string> services() const;
};

// Form fields of a URL-encoded body.
std::map<std::string, std::string> decodeForm(std::string_view body);
DecodedRequest decodeTransactionRequest(std::string_view body);
// The checksum the server computes over [phpSessId, timestamp, batch].
uint32_t serverChecksum(std::string_view phpSessId, std::string_view timestamp, const rt::ArrayPtr& batch);
// A framed reply: "#RESULT::#" Base64(AMF 3 of [header, body]) "#::RESULT#".
std::string frameReply(const rt::Value& header, const rt::Value& body);
// A good reply with server time `time` answering each service with `result`.
std::string goodReply(const std::vector<std::string>& services, double time,
                      const rt::Value& result = rt::Value(1));
// An error reply whose element 1 is `codeText`.
std::string errorReply(const rt::Value& codeText);
// [{"serviceName": name}, results...]
rt::ArrayPtr replyEntry(std::string_view serviceName, std::vector<rt::Value> results);

// The results of one service of a transaction request: (name, parameters).
using TransactionAnswer = std::function<std::vector<rt::Value>(const std::string&, const rt::ArrayPtr&)>;
// Answers every request to kTransactionsUrl at the manager clock's server
// time, each service in order with what `answer` gives it.
void answerTransactions(rt::FakeHttpTransport& fake, TransactionAnswer answer);
// Resets the managers the definition start-up steps start that keep their
// records outside the definitions (engine::Defs::current().reset() ends the
// others): after a test that ran the steps, the next one finds none inited
// with records of catalogues that are gone.
void resetStartupStepManagers();
// The front answer of a service, used up while more wait; 1 without any.
rt::Value takeAnswer(std::map<std::string, std::deque<rt::Value>>& answers, const std::string& name);

// Clock, transport, services, storage and log for one test; every manager
// starts from its reset state and is reset again afterwards.
class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void runFrames(int count = 1);
    // Log lines as "channel: message".
    bool hasLog(std::string_view part) const;
    int countLog(std::string_view part) const;
    std::string allLog() const;
    // Answers every transaction request with a good reply (server time 1000)
    // and records the decoded requests.
    void answerTransactionsWithGoodReplies();

    ManualClock::Installed clock;
    TempDir storage;
    std::shared_ptr<rt::FakeHttpTransport> fake;
    std::shared_ptr<RecordingSessionServices> services;
    std::vector<std::string> logLines;
    std::vector<DecodedRequest> transactionRequests;
};

} // namespace vex::test
