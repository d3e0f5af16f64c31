// The debug log and issue reports as the server receives them.

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "game/session/Debug.h"
#include "game/session/GameServices.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "support/FakeGameServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::Debug;
using managers::TransactionManager;

// Fixture that reads back what Debug sends. Debug hands its issues to TransactionManager, the fake
// server answers the batches, and the tests look for "logIssue" calls in the recorded
// transactionRequests.
class DebugTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // Debug remembers things between calls, such as the last error and whether an uncaught
        // error was already reported. Left over from another test, either would suppress a report
        // that is expected here.
        Debug::reset();
        gameServices = std::make_shared<vex::test::FakeGameServices>();
        game::GameServices::install(gameServices);
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        answerTransactionsWithGoodReplies();
    }
    void TearDown() override {
        Debug::reset();
        game::GameServices::install(nullptr);
        ManagerTest::TearDown();
    }
    // The first parameter of every "logIssue" sent.
    std::vector<rt::ObjectPtr> issues() {
        // Issues are queued and not sent at once. The flush and the frames after it bring them
        // into transactionRequests before that list is searched.
        TransactionManager::flush();
        runFrames(2);
        std::vector<rt::ObjectPtr> found;
        for (const auto& request : transactionRequests)
            for (const rt::Value& entry : request.batch->items()) {
                // An entry is an array of the call's name and its parameter array, so the issue
                // object sits at entry[1][0].
                const auto call = entry.as<rt::Array>();
                if (call->at(0).toString() == "logIssue")
                    found.push_back(call->at(1).as<rt::Array>()->at(0).as<rt::Object>());
            }
        // Cleared so that a later call in the same test returns only what was sent after this one.
        transactionRequests.clear();
        return found;
    }

    std::shared_ptr<vex::test::FakeGameServices> gameServices;
};

// Two conditions hold a line back: tracing that is switched off, and a verbosity above the
// threshold. With tracing on, verbosity 1 is still dropped and 0 is sent.
TEST_F(DebugTest, TraceLinesPassTheVerbosityThreshold) {
    Debug::log("quiet", 0);
    EXPECT_TRUE(issues().empty());
    Debug::setTraceEnable(true);
    Debug::log("too detailed", 1);
    EXPECT_TRUE(issues().empty());
    Debug::log("traced", 0);
    const auto sent = issues();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->get("issueMsg").toString(), "traced");
    EXPECT_EQ(sent[0]->get("issueID").toInt32(), 1454);
    EXPECT_EQ(sent[0]->get("varData2").toString(), "1.2.3");
}

// Only the previous error is compared, so a, a, b, a is sent as a, b, a: the last one goes out
// again because b came between.
TEST_F(DebugTest, AnErrorRepeatedRightAfterItselfIsSentOnce) {
    Debug::logError("a");
    Debug::logError("a");
    Debug::logError("b");
    Debug::logError("a");
    const auto sent = issues();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]->get("issueMsg").toString(), "Error:");
    EXPECT_EQ(sent[0]->get("varData1").toString(), "a");
    EXPECT_EQ(sent[2]->get("varData1").toString(), "a");
}

// logIssue fills in fields that the caller left out, here varData2 and callstack, and sends an
// object in varData1 as JSON text.
TEST_F(DebugTest, IssueDataIsCompleted) {
    auto data = rt::Object::create();
    auto inner = rt::Object::create();
    inner->set("k", 1);
    data->set("varData1", rt::Value(inner));
    Debug::logIssue("one", data);
    auto keepsNull = rt::Object::create();
    // An explicit null counts as given, so it must reach the server and not be replaced by the
    // default "1.2.3".
    keepsNull->set("varData2", rt::Value::null());
    Debug::logIssue("two", keepsNull);
    const auto sent = issues();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->get("varData1").toString(), "{\"k\":1}");
    EXPECT_EQ(sent[0]->get("varData2").toString(), "1.2.3");
    EXPECT_TRUE(sent[0]->hasOwnProperty("callstack"));
    EXPECT_TRUE(sent[1]->get("varData2").isNull());
}

TEST_F(DebugTest, FormatsAndNames) {
    // Each % takes the next value in turn: the first becomes 1, the second finds none left and
    // becomes undefined.
    EXPECT_EQ(Debug::format("a%b%", {rt::Value(1)}), "a1bundefined");
    // The name is read from the second element, and an empty one falls back to "You".
    Debug::loadPlayerNameHandler(rt::Array::of({rt::Value(), rt::Value("")}));
    EXPECT_EQ(game::Globals::playerName, "You");
    Debug::loadPlayerNameHandler(rt::Array::of({rt::Value(), rt::Value("Ada")}));
    EXPECT_EQ(game::Globals::playerName, "Ada");
    EXPECT_FALSE(Debug::isDebugBuild());
    // The setting is changed after the first question and still counts, so the answer must not be
    // cached.
    rt::Config::instance().set("debugBuild", "true");
    EXPECT_TRUE(Debug::isDebugBuild());
}

TEST_F(DebugTest, AnUnknownCrmActionIsReportedAsAnError) {
    Debug::createCrmAction(rt::Value("x"), 1, 2, "why");
    const auto sent = issues();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->get("varData1").toString(), "invalid crm action: x");
}

TEST_F(DebugTest, AnUncaughtErrorEndsTheRunWhenItsReportIsAnswered) {
    // Reporting does not exit by itself here; the frames that follow deliver the answer, and that
    // leads to exit 1.
    Debug::reportUncaughtError("boom");
    runFrames(2);
    EXPECT_EQ(gameServices->count("exit 1"), 1u);
    // Only the first uncaught error is reported.
    Debug::reportUncaughtError("again");
    EXPECT_EQ(transactionRequests.size(), 1u);
}

TEST_F(DebugTest, AnUnansweredReportStillEndsTheRunAfterTheWait) {
    // With no responder and a dropped reply the report never gets its answer, so only the
    // configured wait can end the run.
    fake->setResponder(nullptr);
    fake->reply(vex::test::kTransactionsUrl, rt::FakeHttpReply::dropped());
    rt::Config::instance().set("uncaughtExitWaitMs", "200");
    Debug::reportUncaughtError("boom");
    runFrames(2);
    EXPECT_EQ(gameServices->count("exit 1"), 0u);
    // One millisecond more than the 200 ms wait. The frames run before this step must not have
    // ended the run yet.
    clock->advance(201);
    runFrames(2);
    EXPECT_EQ(gameServices->count("exit 1"), 1u);
    EXPECT_TRUE(hasLog("uncaught error report unanswered after 200 ms")) << allLog();
}

} // namespace
