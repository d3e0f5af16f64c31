/*
 * Puts calls into TransactionManager's queue and checks the HTTP request that flush builds from
 * them and what a reply, a failure or a late answer then sets off. flush hands the batch to a fake
 * transport at once, so a request can be examined straight away, while replies, callbacks and
 * error handling come as runFrames runs. Waits are measured on a clock the tests move by hand. The
 * manager's state is static, so tests that send once per case call TearDown and SetUp themselves
 * before each one.
 */
#include "managers/session/TransactionManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/util/FastBase64.h"
#include "managers/session/TimeManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using managers::TimeManager;
using managers::TransactionManager;
using vex::test::DecodedRequest;
using vex::test::decodeTransactionRequest;
using vex::test::kTransactionsUrl;

// [child, child] nested `depth` times around "80000003": one list per level
// in memory and on the wire (AMF 3 sends the second child as a reference),
// 2^depth paths for anything that walks it as a tree.
rt::Value sharedNestedLists(int depth) {
    // The leaf is itself a known error code, so any text made from the lists would begin with one.
    rt::Value child("80000003");
    for (int level = 0; level < depth; ++level)
        child = rt::Array::of({child, child});
    return child;
}

class TransactionManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // Needed because tests also call SetUp themselves between cases.
        delivered.clear();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
    }

    // A callback that appends "name:result" to `delivered`.
    TransactionManager::Callback recorder(std::string name) {
        // Keeps a pointer to the fixture, so it must not run after the fixture is gone. Element 1
        // of an entry holds the result: an answer of 1 for "a" is recorded as "a:1".
        return [this, name](const rt::ArrayPtr& entry) {
            delivered.push_back(name + ":" + entry->at(1).toString());
        };
    }
    // Answers the next transaction request with this body (after `frames` frames).
    void replyNext(std::string body, int frames = 0) {
        // Once uses the reply up with a single request, so several replies form a script: the
        // first request gets the first reply, the next one the second.
        fake->reply(kTransactionsUrl, rt::FakeHttpReply::ok(std::move(body)).delayed(frames),
                    rt::FakeHttpTransport::Repeat::Once);
    }
    DecodedRequest lastTransactionRequest() {
        const rt::HttpRequest* request = fake->lastRequest();
        EXPECT_NE(request, nullptr);
        return decodeTransactionRequest(request ? request->body : "");
    }
    int transactionRequestCount() const {
        int count = 0;
        for (const rt::HttpRequest& request : fake->requests())
            count += request.url == kTransactionsUrl ? 1 : 0;
        return count;
    }

    std::vector<std::string> delivered;
};

// ---- the request ----------------------------------------------------------------------------------

TEST_F(TransactionManagerTest, RequestBytesArePinned) {
    // Each argument meets another rule: above 1000000000 a number goes as text, exactly 1000000000
    // stays a number, a value a hair off 2 becomes 2, and NaN becomes 0.
    TransactionManager::queue("a", nullptr, 1000000001.4, 1000000000, 2.00000000004, rt::num::kNaN);
    TransactionManager::flush();

    ASSERT_EQ(fake->requests().size(), 1u);
    const rt::HttpRequest& request = fake->requests()[0];
    EXPECT_EQ(request.url, kTransactionsUrl);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.idleTimeoutMs, 50000);
    const DecodedRequest decoded = decodeTransactionRequest(request.body);
    std::vector<std::string> names;
    for (const auto& [name, value] : decoded.fields)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"batchDataEncoded2", "crc", "phpSessId", "projectId",
                                               "sessionKey", "timestamp"}));
    EXPECT_EQ(decoded.fields.at("phpSessId"), "sess-1");
    EXPECT_EQ(decoded.fields.at("sessionKey"), "key-1");
    EXPECT_EQ(decoded.fields.at("projectId"), rt::Config::instance().getString("projectId"));
    EXPECT_EQ(decoded.fields.at("timestamp"), "0");

    ASSERT_TRUE(decoded.batch);
    ASSERT_EQ(decoded.batch->length(), 1u);
    const auto entry = decoded.batch->at(0).as<rt::Array>();
    EXPECT_EQ(entry->at(0), rt::Value("a"));
    // An entry is the service name followed by one list of its arguments; the callback stays on
    // this side.
    const auto sent = entry->at(1).as<rt::Array>();
    ASSERT_EQ(sent->length(), 4u);
    EXPECT_EQ(sent->at(0), rt::Value("1000000001"));
    EXPECT_TRUE(sent->at(0).isString());
    EXPECT_EQ(sent->at(1), rt::Value(1000000000));
    EXPECT_TRUE(sent->at(1).isNumber());
    EXPECT_EQ(sent->at(2), rt::Value(2));
    EXPECT_EQ(sent->at(3), rt::Value(0));
    // Recomputed by the helper first; the literal value further down also catches a change that
    // helper and manager would share.
    EXPECT_EQ(decoded.fields.at("crc"),
              std::to_string(vex::test::serverChecksum("sess-1", "0", decoded.batch)));
    // The exact bytes, worked out by hand: AMF 3 of
    // [["a", ["1000000001", 1000000000.0 (past the 29-bit integers: a double), 2, 0]]] ...
    EXPECT_EQ(decoded.fields.at("batchDataEncoded2"), "CQMBCQUBBgNhCQkBBhUxMDAwMDAwMDAxBUHNzWUAAAAABAIEAA==");
    // ... and the checksum over AMF 3 of ["sess-1", "0", batch] from the default start value.
    EXPECT_EQ(decoded.fields.at("crc"), "2841711828");
}

TEST_F(TransactionManagerTest, TimestampIsTheServerTimeOnceSynchronised) {
    // 2400 ms after the sync gives 1700000002.4, sent as 1700000002; the checksum is taken over
    // that same text.
    TimeManager::setServerTime(1700000000);
    clock->advance(2400);
    TransactionManager::queue("a", nullptr);
    TransactionManager::flush();
    const DecodedRequest decoded = lastTransactionRequest();
    EXPECT_EQ(decoded.fields.at("timestamp"), "1700000002");
    EXPECT_EQ(decoded.fields.at("crc"),
              std::to_string(vex::test::serverChecksum("sess-1", "1700000002", decoded.batch)));
}

TEST_F(TransactionManagerTest, NumberFixUp) {
    struct Case {
        rt::Value in;
        rt::Value out;
    };
    // The limit itself, 1000000000, is left alone and the larger cases turn into rounded text,
    // also when the input is unsigned. 0.1 passes unchanged, so the snap that turns 2.00000000004
    // into 2 has to be a narrow one.
    const std::vector<Case> cases = {
        {1000000001.4, "1000000001"},
        {1000000000, 1000000000},
        {2.00000000004, 2.0},
        {rt::num::kNaN, 0},
        {0.1, 0.1},
        {-5, -5},
        {2000000000u, "2000000000"},
        {"text", "text"},
        {true, true},
    };
    for (const Case& c : cases) {
        const rt::Value fixed = TransactionManager::fixNumbericFields(c.in);
        EXPECT_TRUE(fixed.strictEquals(c.out) && fixed.type() != rt::Value::Type::Undefined)
            << c.in.toString() << " gave " << fixed.toString();
        EXPECT_EQ(fixed.isString(), c.out.isString()) << c.in.toString();
    }
    // Nested lists and plain objects are fixed; a list that holds itself ends the walk.
    auto inner = rt::Object::create();
    inner->set("big", 5000000000.7);
    auto outer = rt::Array::of({inner, rt::Array::of({rt::num::kNaN})});
    // Makes the list its own third element; a walk that did not notice would never return.
    outer->push(outer);
    const auto fixed = TransactionManager::fixNumbericFields(outer).as<rt::Array>();
    EXPECT_EQ(fixed->at(0).get("big"), rt::Value("5000000001"));
    EXPECT_EQ(fixed->at(1).as<rt::Array>()->at(0), rt::Value(0));
    // The argument is copied and not changed in place, so the caller's object keeps its number.
    EXPECT_EQ(inner->get("big"), rt::Value(5000000000.7));
    // Takes the list out of itself, since counted pointers in a cycle would never let it go.
    outer->pop();
}

TEST_F(TransactionManagerTest, QueueBeforeInitIsIgnored) {
    // Undoes the init from SetUp. The call queued now is dropped and not held back for a later
    // init, so the flush has nothing to send.
    TransactionManager::reset();
    TransactionManager::queue("a", nullptr);
    TransactionManager::init();
    TransactionManager::flush();
    EXPECT_TRUE(fake->requests().empty());
    EXPECT_TRUE(TransactionManager::inited1());
}

// ---- replies --------------------------------------------------------------------------------------

TEST_F(TransactionManagerTest, RepliesReachTheirCallbacksInQueueOrder) {
    answerTransactionsWithGoodReplies();
    // The same service is called twice with different callbacks. Replies are matched by name, so
    // two entries of one name must be answered in the order they were queued: "first" before
    // "second".
    TransactionManager::queue("getAlliance", recorder("first"), 1);
    TransactionManager::queue("other", recorder("other"));
    TransactionManager::queue("getAlliance", recorder("second"), 2);
    TransactionManager::flush();
    ASSERT_EQ(transactionRequests.size(), 1u);
    EXPECT_EQ(transactionRequests[0].services(),
              (std::vector<std::string>{"getAlliance", "other", "getAlliance"}));
    runFrames();
    EXPECT_EQ(delivered, (std::vector<std::string>{"first:1", "other:1", "second:1"}));
    EXPECT_TRUE(TransactionManager::isLastCallComplete());
    EXPECT_EQ(TransactionManager::inFlightCount(), 0u);
    EXPECT_EQ(TimeManager::serverTime(), 1000);
    // Only the retained "serverMessage" entry is left.
    EXPECT_EQ(TransactionManager::callbackCount(), 1u);
}

TEST_F(TransactionManagerTest, ReplyWithoutANumericTimeKeepsTheLastServerTime) {
    const auto header = [](std::optional<rt::Value> time) {
        auto object = rt::Object::create();
        if (time)
            object->set("time", *time);
        object->set("sessionKey", "key-secret");
        return rt::Value(object);
    };
    // The list case holds one number that would read as a valid time if the list were turned into
    // text.
    const std::vector<std::pair<const char*, rt::Value>> headers = {
        {"no time", header(std::nullopt)},         {"text", header(rt::Value("soon"))},
        {"NaN", header(rt::Value(rt::num::kNaN))}, {"list", header(rt::Value(rt::Array::of({1700000100})))},
        {"not an object", rt::Value(true)},
    };
    for (const auto& [what, badHeader] : headers) {
        SCOPED_TRACE(what);
        TearDown();
        SetUp();
        replyNext(vex::test::goodReply({"a"}, 1700000000));
        TransactionManager::queue("a", recorder("a"));
        TransactionManager::flush();
        runFrames();
        clock->advance(2000);
        replyNext(vex::test::frameReply(badHeader, rt::Array::of({vex::test::replyEntry("b", {1})})));
        TransactionManager::queue("b", recorder("b"));
        TransactionManager::flush();
        runFrames();
        // Still a good reply: delivered, and the clock runs on from the last good time.
        EXPECT_EQ(delivered, (std::vector<std::string>{"a:1", "b:1"}));
        // serverTime() is the value of the last sync and doesn't move with the clock; the
        // timestamp below does.
        EXPECT_EQ(TimeManager::serverTime(), 1700000000);
        EXPECT_TRUE(hasLog("reply without a numeric server time; the last one stays: header ")) << allLog();
        EXPECT_TRUE(hasLog("; answers: b")) << allLog();
        EXPECT_FALSE(hasLog("key-secret")) << allLog();

        clock->advance(1000);
        TransactionManager::queue("c", nullptr);
        TransactionManager::flush();
        // 2000 + 1000 ms after the good sync gives 1700000003. Had the bad reply moved the sync
        // point, only the last second would count and this would be 1700000001.
        EXPECT_EQ(lastTransactionRequest().fields.at("timestamp"), "1700000003");
    }
}

TEST_F(TransactionManagerTest, TransactionQueuedWhileInFlightLeavesInTheNextBatch) {
    answerTransactionsWithGoodReplies();
    TransactionManager::queue("a", recorder("a"));
    TransactionManager::flush();
    TransactionManager::queue("b", recorder("b"));
    // With "a" unanswered this flush sends nothing; "b" stays in the queue until the flush after
    // the reply.
    TransactionManager::flush();
    EXPECT_EQ(transactionRequests.size(), 1u);
    runFrames();
    TransactionManager::flush();
    ASSERT_EQ(transactionRequests.size(), 2u);
    EXPECT_EQ(transactionRequests[1].services(), std::vector<std::string>{"b"});
    runFrames();
    EXPECT_EQ(delivered, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST_F(TransactionManagerTest, FramingTakesTheFirstStartAndTheLastEndMarker) {
    const std::string good = vex::test::goodReply({"a"}, 5);
    // The noise has an end marker in front of the first start marker, and the tail has an end
    // marker without its closing #. Searching for the first end marker would find the one before
    // the data, so the last complete one counts.
    replyNext("noise #::RESULT# before " + good + " trailing #::RESULT junk");
    TransactionManager::queue("a", recorder("a"));
    TransactionManager::flush();
    runFrames();
    EXPECT_EQ(delivered, std::vector<std::string>{"a:1"});
}

TEST_F(TransactionManagerTest, ThrowingCallbackIsReportedAndLaterEntriesStillArrive) {
    answerTransactionsWithGoodReplies();
    // The exception must not leave the reply loop: "b" is still delivered, and the error turns
    // into a logIssue call that goes out with the next flush.
    TransactionManager::queue("a", [](const rt::ArrayPtr&) { throw rt::Error("boom"); });
    TransactionManager::queue("b", recorder("b"));
    TransactionManager::flush();
    runFrames();
    EXPECT_EQ(delivered, std::vector<std::string>{"b:1"});
    TransactionManager::flush();
    ASSERT_EQ(transactionRequests.size(), 2u);
    ASSERT_EQ(transactionRequests[1].services(), std::vector<std::string>{"logIssue"});
    const rt::Value issue = transactionRequests[1].batch->at(0).as<rt::Array>()->at(1).as<rt::Array>()->at(0);
    EXPECT_EQ(issue.get("issueMsg"), rt::Value("TransactionManager a callback error:"));
    EXPECT_EQ(issue.get("varData1"), rt::Value("boom\n"));
    EXPECT_EQ(issue.get("varData2"), rt::Value("1.2.3"));
}

TEST_F(TransactionManagerTest, ReplyForAnUnknownServiceIsLogged) {
    // The answer names a service nobody queued. Answers are matched by name and not by position,
    // so the callback of "a" does not run.
    replyNext(vex::test::goodReply({"nobody"}, 5));
    TransactionManager::queue("a", recorder("a"));
    TransactionManager::flush();
    runFrames();
    EXPECT_TRUE(hasLog("TransactionManager: ERROR missing service: nobody"));
    EXPECT_TRUE(delivered.empty());
}

// ---- failed sends ---------------------------------------------------------------------------------

TEST_F(TransactionManagerTest, EveryUnusableReplyCoolsDownAndCountsTowardsTheLimit) {
    struct Case {
        const char* what;
        rt::FakeHttpReply reply;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"dropped", rt::FakeHttpReply::dropped(),
         "TransactionManager error... waiting 3 seconds before retry"},
        {"http 500", rt::FakeHttpReply::withStatus(500), "TransactionManager error... waiting 3 seconds"},
        {"empty", rt::FakeHttpReply::ok(""), "TransactionManager error... waiting 3 seconds"},
        {"unframed", rt::FakeHttpReply::ok("<html>oops</html>"),
         "TransactionManager: no data returned: resultStr: "},
        {"empty payload", rt::FakeHttpReply::ok("#RESULT::##::RESULT#"),
         "TransactionManager: empty result returned"},
        {"no code", rt::FakeHttpReply::ok(vex::test::errorReply(false)),
         "TransactionManager error... waiting"},
        // A transfer the runtime refuses ("securityError") is a failed send too.
        {"refused", rt::FakeHttpReply::refused(), "Connection lost."},
        // Only a text carries a code: a list is an error without one, even
        // when its text would start with a known code ...
        {"code in a list", rt::FakeHttpReply::ok(vex::test::errorReply(rt::Array::of({"80000003"}))),
         "TransactionManager: error reply without a code text: [list of 1]"},
        // ... and a few hundred bytes of shared nested lists are never turned into text.
        {"shared nested lists", rt::FakeHttpReply::ok(vex::test::errorReply(sharedNestedLists(39))),
         "TransactionManager: error reply without a code text: [list of 2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Without Once the reply repeats, so each attempt of the loop fails alike.
        fake->reply(kTransactionsUrl, c.reply);
        TransactionManager::queue("a", recorder("a"));
        TransactionManager::flush();
        // Each round takes in one failure, finds the channel free, holds at 2999 ms and sends
        // again at 3000, so round 0 sees 1 request and round 3 sees 4.
        for (int attempt = 0; attempt < 4; ++attempt) {
            runFrames();
            EXPECT_EQ(transactionRequestCount(), attempt + 1);
            EXPECT_TRUE(TransactionManager::isLastCallComplete());
            // Cooling down: nothing goes out before 3000 ms have passed.
            clock->advance(2999);
            TransactionManager::flush();
            EXPECT_EQ(transactionRequestCount(), attempt + 1);
            clock->advance(1);
            TransactionManager::flush();
        }
        EXPECT_TRUE(hasLog(c.logged)) << allLog();
        EXPECT_EQ(TransactionManager::retryCount(), 4);
        // Four failures in a row bring up the lost-connection dialog once, not once each.
        EXPECT_EQ(services->count("transactionErrorWithModal lost_connection_info"), 1);
        EXPECT_TRUE(delivered.empty());
        EXPECT_TRUE(hasLog("in TransactionManager (3000, 3000, 3000)")) << allLog();
    }
}

// The arguments of the calls carry push tokens, platform ids and account
// hashes: a reply without a result logs only what was called.
TEST_F(TransactionManagerTest, AReplyWithoutAResultLogsTheCallsNotTheirArguments) {
    // A correctly framed reply that decodes to the bare number 5 instead of a list of header and
    // answers.
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(5));
    replyNext("#RESULT::#" + engine::FastBase64::encode(bytes) + "#::RESULT#");
    TransactionManager::queue("registerPushToken", recorder("a"), "push-token-secret", 7);
    TransactionManager::queue("getFriendData", recorder("b"), rt::Array::of({"G:secret-friend"}));
    TransactionManager::flush();
    runFrames();
    EXPECT_TRUE(hasLog("transaction service returned with no result: registerPushToken(2 args), "
                       "getFriendData(1 args)"))
        << allLog();
    EXPECT_FALSE(hasLog("push-token-secret"));
    EXPECT_FALSE(hasLog("secret-friend"));
}

TEST_F(TransactionManagerTest, GoodReplyAfterFailuresResetsTheCount) {
    fake->reply(kTransactionsUrl, rt::FakeHttpReply::dropped(), rt::FakeHttpTransport::Repeat::Once);
    replyNext(vex::test::goodReply({"a"}, 5));
    TransactionManager::queue("a", recorder("a"));
    TransactionManager::flush();
    runFrames();
    clock->advance(3000);
    TransactionManager::flush();
    // The count is still 1 while the retry is on its way; the good reply then clears it.
    EXPECT_EQ(TransactionManager::retryCount(), 1);
    runFrames();
    EXPECT_EQ(delivered, std::vector<std::string>{"a:1"});
    EXPECT_EQ(TransactionManager::retryCount(), 0);
    EXPECT_EQ(TransactionManager::retryTimes()[0], 3000);
}

TEST_F(TransactionManagerTest, WatchdogFiresOncePastFiftySeconds) {
    // The reply is a million frames away, so the request stays open for the whole test.
    fake->reply(kTransactionsUrl, rt::FakeHttpReply::ok("never").delayed(1000000));
    TransactionManager::queue("a", recorder("a"), 1);
    TransactionManager::flush();
    // The limit has to be passed: 50000 ms is not enough, 50001 is, logged as 50.001 seconds.
    // These flushes have nothing new to send; they let the manager look at the clock.
    clock->advance(50000);
    TransactionManager::flush();
    EXPECT_FALSE(TransactionManager::isTimeoutTriggered());
    clock->advance(1);
    TransactionManager::flush();
    EXPECT_TRUE(TransactionManager::isTimeoutTriggered());
    EXPECT_TRUE(hasLog("TransactionManager timeout: (0, 0, 0) seconds: 50.001")) << allLog();
    EXPECT_EQ(services->count("transactionErrorWithModal lost_connection_info"), 1);
    clock->advance(60000);
    TransactionManager::flush();
    EXPECT_EQ(services->count("transactionErrorWithModal lost_connection_info"), 1);
    // The report waits for the channel with the batch it describes.
    EXPECT_EQ(TransactionManager::waitingBatchCount(), 1u);
}

TEST_F(TransactionManagerTest, PumpSendsEveryFrameButWaitsOutTheCooldown) {
    // One frame is 100 ms, so 29 frames reach 2900 ms of the cooldown and the 30th completes the
    // 3000.
    const auto frame = [this] {
        clock->advance(100);
        TransactionManager::updateStage0();
        TransactionManager::updateStage1();
    };
    answerTransactionsWithGoodReplies();
    TransactionManager::queue("a", recorder("a"));
    frame();
    EXPECT_EQ(transactionRequestCount(), 1);
    runFrames();
    TransactionManager::queue("b", recorder("b"));
    frame();
    EXPECT_EQ(transactionRequestCount(), 2);

    runFrames();
    // The responder is taken away so that the scripted drop answers the next request.
    fake->setResponder(nullptr);
    fake->reply(kTransactionsUrl, rt::FakeHttpReply::dropped(), rt::FakeHttpTransport::Repeat::Once);
    TransactionManager::queue("c", recorder("c"));
    frame();
    EXPECT_EQ(transactionRequestCount(), 3);
    runFrames();
    // Good answers are back before the wait ends, so just the cooldown keeps "c" from going out.
    answerTransactionsWithGoodReplies();
    for (int step = 0; step < 29; ++step)
        frame();
    EXPECT_EQ(transactionRequestCount(), 3);
    frame();
    EXPECT_EQ(transactionRequestCount(), 4);
    runFrames();
    EXPECT_EQ(delivered, (std::vector<std::string>{"a:1", "b:1", "c:1"}));
}

// ---- error codes and server messages -----------------------------------------------------------

TEST_F(TransactionManagerTest, ErrorCodesSelectTheirReactions) {
    struct Case {
        std::string code;
        std::string reaction;
        bool isBatchKept;
        // Registry entries left: "serverMessage", a kept "a", a hash report's "logIssue".
        size_t callbacks;
    };
    // The code is read from the start of the text, so one with words behind it acts like the bare
    // code. A code that is too short or unknown is handled like 80000001: the batch is dropped and
    // the session is set up again with a reload.
    const std::vector<Case> cases = {
        {"80000001", "reestablishSessionAndReloadWithModal session_key_mismatch", false, 1},
        {"80000002", "alert new_client_required_desc", true, 2},
        {"80000003", "reestablishSessionWithModal hash_function_mismatch", true, 3},
        {"80000003 checksum differs", "reestablishSessionWithModal hash_function_mismatch", true, 3},
        {"80000004", "reestablishSessionAndReloadWithModal session_key_mismatch", false, 1},
        {"80000005", "reestablishSession", true, 2},
        {"8000000", "reestablishSessionAndReloadWithModal session_key_mismatch", false, 1},
        {"zz", "reestablishSessionAndReloadWithModal session_key_mismatch", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        replyNext(vex::test::errorReply(c.code));
        TransactionManager::queue("a", recorder("a"));
        TransactionManager::flush();
        runFrames();
        EXPECT_EQ(services->count(c.reaction), 1) << testing::PrintToString(services->calls);
        // A kept batch counts as in flight although its call is complete; it is the one a later
        // flush sends again.
        EXPECT_EQ(TransactionManager::inFlightCount(), c.isBatchKept ? 1u : 0u);
        EXPECT_TRUE(TransactionManager::isLastCallComplete());
        // A dropped batch leaves no registry entry to catch later replies.
        EXPECT_EQ(TransactionManager::callbackCount(), c.callbacks);
    }
}

TEST_F(TransactionManagerTest, HashMismatchIsReportedWithTheBatch) {
    replyNext(vex::test::errorReply("80000003"));
    TransactionManager::queue("a", nullptr, "x/y");
    TransactionManager::flush();
    runFrames();
    EXPECT_TRUE(hasLog(R"(Hash function mismatch: lastHashValue: "[[[\"a\",[\"xy\"]]]]")")) << allLog();
    EXPECT_TRUE(hasLog("Hash function mismatch!"));
    // Besides dropping the report this leaves no wait in force: the clock does not move before the
    // flush below, and yet the batch goes out.
    TransactionManager::resetErrorState();
    // The kept batch goes again once recovery lets the sender run; the
    // issue report was dropped by resetErrorState.
    answerTransactionsWithGoodReplies();
    TransactionManager::flush();
    ASSERT_EQ(transactionRequests.size(), 1u);
    EXPECT_EQ(transactionRequests[0].services(), std::vector<std::string>{"a"});
    EXPECT_EQ(TransactionManager::retryCount(), 1);
}

TEST_F(TransactionManagerTest, ForcedDebugErrorReplacesTheReply) {
    // The value's hex digits are the code text 80000005. It displaces a good reply, so the
    // callback doesn't run, and it goes back to 0 after one use.
    TransactionManager::s_DebugForceConnectionError = 0x80000005;
    replyNext(vex::test::goodReply({"a"}, 5));
    TransactionManager::queue("a", recorder("a"));
    TransactionManager::flush();
    runFrames();
    EXPECT_EQ(services->count("reestablishSession"), 1);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(TransactionManager::s_DebugForceConnectionError, 0u);
}

TEST_F(TransactionManagerTest, ServerMessagesSelectTheirReactions) {
    struct Case {
        std::string code;
        std::vector<std::string> calls;
    };
    // The codes have their own meaning here: 80000002 forces a reload as a server message but
    // shows an alert as an error code. The whole call list is compared, so order counts: 80000003
    // idles before its alert, 80000007 after it. An unknown code calls nothing and is only logged.
    const std::vector<Case> cases = {
        {"80000002", {"reestablishSession", "forceReloadWithModal client_reset_required_desc"}},
        {"80000003", {"idleForever", "alert new_client_required_desc"}},
        {"80000006", {"reestablishSessionWithModal server_maintenance_desc"}},
        {"80000007", {"alert player_suspended_desc", "idleForever"}},
        {"12345678", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        auto header = rt::Object::create();
        header->set("time", 5);
        // The message travels beside the answer to "a", which must be delivered in every case.
        auto body = rt::Array::of(
            {vex::test::replyEntry("a", {1}), vex::test::replyEntry("serverMessage", {c.code, "note"})});
        replyNext(vex::test::frameReply(header, body));
        TransactionManager::queue("a", recorder("a"));
        TransactionManager::flush();
        runFrames();
        EXPECT_EQ(services->calls, c.calls);
        EXPECT_EQ(delivered, std::vector<std::string>{"a:1"});
        // The server message entry stays registered.
        EXPECT_EQ(TransactionManager::callbackCount(), 1u);
    }
    EXPECT_TRUE(hasLog("Unhandled server message: 12345678:note"));
}

TEST_F(TransactionManagerTest, SuspendedAndUpdateAlertsNeverLetTheGameGoOn) {
    TransactionManager::playerSuspendedMessage();
    services->pressLastAlert();
    EXPECT_EQ(services->count("alert player_suspended_desc"), 2);
    services->calls.clear();
    TransactionManager::updatedClientMessage();
    // Two presses open the store page twice, while idleForever is called once, ahead of the first
    // alert.
    services->pressLastAlert();
    services->pressLastAlert();
    EXPECT_EQ(services->calls,
              (std::vector<std::string>{"idleForever", "alert new_client_required_desc", "openStorePage",
                                        "alert new_client_required_desc", "openStorePage"}));
}

// ---- overrides and purges -----------------------------------------------------------------------

TEST_F(TransactionManagerTest, OverrideRemovesWaitingCopiesAndCancelsTheCopyInFlight) {
    // The drop keeps the first batch, "save" 1 and "keep", in flight for a re-send, which gives
    // the override a chance to act on it.
    fake->reply(kTransactionsUrl, rt::FakeHttpReply::dropped(), rt::FakeHttpTransport::Repeat::Once);
    TransactionManager::queue("save", recorder("old in flight"), 1);
    TransactionManager::queue("keep", recorder("keep"));
    TransactionManager::flush();
    TransactionManager::queue("save", recorder("old waiting"), 2);
    // One waiting copy and one in flight have to go. The waiting one is removed, leaving a single
    // waiting batch with the new call; the one in flight was already sent and can only be
    // cancelled, so that the re-send leaves it out.
    TransactionManager::queueWithOverride("save", recorder("new"), 3);
    EXPECT_EQ(TransactionManager::waitingBatchCount(), 1u);
    runFrames();
    clock->advance(3000);
    answerTransactionsWithGoodReplies();
    TransactionManager::flush();
    ASSERT_EQ(transactionRequests.size(), 1u);
    // The re-send drops the cancelled copy.
    EXPECT_EQ(transactionRequests[0].services(), std::vector<std::string>{"keep"});
    runFrames();
    TransactionManager::flush();
    runFrames();
    ASSERT_EQ(transactionRequests.size(), 2u);
    EXPECT_EQ(transactionRequests[1].services(), std::vector<std::string>{"save"});
    EXPECT_EQ(delivered, (std::vector<std::string>{"keep:1", "new:1"}));
}

TEST_F(TransactionManagerTest, ConditionalOverrideKeepsNonMatchingCopies) {
    // A reply 1000 frames off keeps the channel busy, so the calls that follow stay waiting where
    // an override can reach them.
    fake->reply(kTransactionsUrl, rt::FakeHttpReply::ok("").delayed(1000));
    TransactionManager::queue("busy", nullptr);
    TransactionManager::flush();
    TransactionManager::queue("info", nullptr, 5);
    TransactionManager::queue("info", nullptr, 6);
    TransactionManager::queue("info", nullptr);
    auto condition = rt::Object::create();
    // The key is an argument index and the value what that argument must be. The text "5" matches
    // the number 5, so "info" 5 goes and "info" 6 stays. The copy without arguments goes as well:
    // six entries less two are four.
    condition->set("0", "5");
    TransactionManager::queueWithConditionalOverride("info", condition, nullptr, 7);
    // serverMessage, busy, info 6, info 7.
    EXPECT_EQ(TransactionManager::callbackCount(), 4u);
}

TEST_F(TransactionManagerTest, LateReplyAfterPurgeAllIsIgnored) {
    fake->reply(kTransactionsUrl, rt::FakeHttpReply::ok(vex::test::goodReply({"a"}, 5)).delayed(3),
                rt::FakeHttpTransport::Repeat::Once);
    TransactionManager::queue("a", recorder("abandoned"));
    TransactionManager::flush();
    runFrames();
    // Abandons the open request, so a new one can leave at once while the old reply is still on
    // its way. Both are for service "a": taken by mistake, the late reply would run the new
    // callback.
    TransactionManager::purgeAll();
    EXPECT_EQ(TransactionManager::s_PurgeAllCount, 1);
    replyNext(vex::test::goodReply({"a"}, 6), 10);
    TransactionManager::queue("a", recorder("new"));
    TransactionManager::flush();
    // Within these five frames the old reply arrives and is ignored, while the new one, ten frames
    // off, keeps the call open.
    runFrames(5);
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(TransactionManager::isLastCallComplete());
    EXPECT_TRUE(hasLog("reply to an abandoned request ignored"));
    runFrames(10);
    EXPECT_EQ(delivered, std::vector<std::string>{"new:1"});
}

TEST_F(TransactionManagerTest, ResetErrorStateDropsWaitingIssueReports) {
    fake->reply(kTransactionsUrl, rt::FakeHttpReply::ok("").delayed(1000));
    TransactionManager::queue("busy", nullptr);
    TransactionManager::flush();
    // Writes its log line but has to leave its report waiting behind the busy call, where
    // resetErrorState finds it.
    TransactionManager::logConnectionLost("lost", nullptr);
    TransactionManager::queue("keep", nullptr);
    TransactionManager::resetErrorState();
    EXPECT_EQ(TransactionManager::callbackCount(), 3u);
    EXPECT_TRUE(hasLog("TransactionManager: lost"));
}

// ---- pre-transaction callbacks ------------------------------------------------------------------

TEST_F(TransactionManagerTest, PreTransactionCallbacksJoinTheNextNewBatchOnly) {
    int runs = 0;
    // Queues from within flush: the entry joins the batch being put together, behind "a".
    TransactionManager::PreTransactionCallback gather = [&runs] {
        ++runs;
        TransactionManager::queue("gathered", nullptr);
    };
    TransactionManager::addPreTransactionCallback(gather);
    // A second add of the same callback has no effect; it still runs once for the new batch.
    TransactionManager::addPreTransactionCallback(gather);
    fake->reply(kTransactionsUrl, rt::FakeHttpReply::dropped(), rt::FakeHttpTransport::Repeat::Once);
    TransactionManager::queue("a", nullptr);
    TransactionManager::flush();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(lastTransactionRequest().services(), (std::vector<std::string>{"a", "gathered"}));
    runFrames();
    clock->advance(3000);
    // This flush sends the kept batch again, already with "gathered" in it. Running the callback
    // again would add it twice.
    TransactionManager::flush();
    EXPECT_EQ(runs, 1);
    // The callback refers to the local runs, so it has to be unregistered before the test ends.
    TransactionManager::removePreTransactionCallback(gather);
    EXPECT_EQ(lastTransactionRequest().services(), (std::vector<std::string>{"a", "gathered"}));
}

} // namespace
