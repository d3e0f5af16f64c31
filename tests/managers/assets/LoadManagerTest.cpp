/*
 * Runs LoadManager against a fake HTTP layer: a test registers replies by URL, issues requests,
 * then steps frames so that the replies reach the callbacks. What was sent can be read from the
 * fake right after the call, while completion and failure callbacks run only during runFrames.
 * Pending loads are counted in static state shared by all tests, so the fixture clears it before
 * each one.
 */
#include "managers/assets/LoadManager.h"

#include "managers/ManagerTestSupport.h"

#include "rt/events/Event.h"
#include "rt/lang/Error.h"
#include "rt/net/URLLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using managers::LoadManager;

constexpr const char* kUrl = "http://game.test/news.json";

class LoadManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // The counts start from none: suites of other fixtures may leave loads pending.
        LoadManager::reset();
    }
    // The reply text of the event's loader.
    static std::string textOf(rt::Event& event) {
        // Pass only events dispatched by a URLLoader, because the result of the cast is
        // dereferenced at once.
        return dynamic_cast<rt::URLLoader*>(event.target())->data().toString();
    }
};

// The same vars object serves both requests, GET first. The exact match on the POST body therefore
// also proves that the GET did not write its extra value into the caller's object.
TEST_F(LoadManagerTest, GetCarriesAnAntiCacheValueAndPostDoesNot) {
    fake->reply(kUrl, rt::FakeHttpReply::ok("x"));
    auto vars = rt::Object::create();
    vars->set("who", "me");
    LoadManager::urlReq(kUrl, nullptr, vars, LoadManager::kGet, nullptr);
    LoadManager::urlReq(kUrl, nullptr, vars, LoadManager::kPost, nullptr);
    ASSERT_EQ(fake->requests().size(), 2u);

    const std::string& getUrl = fake->requests()[0].url;
    // The query starts after the question mark. If there were none, npos + 1 would wrap to 0 and
    // the whole URL would be decoded, so the at() lookups below would throw and fail the test.
    const auto query = vex::test::decodeForm(getUrl.substr(getUrl.find('?') + 1));
    EXPECT_EQ(query.at("who"), "me");
    const double draw = std::stod(query.at("anti_cach_hash_string"));
    EXPECT_GE(draw, 1);
    EXPECT_LE(draw, 100000);

    const auto body = vex::test::decodeForm(fake->requests()[1].body);
    EXPECT_EQ(body, (std::map<std::string, std::string>{{"who", "me"}}));
    EXPECT_EQ(fake->requests()[1].method, "POST");
}

TEST_F(LoadManagerTest, TimeoutOptionBecomesTheIdleTimeout) {
    fake->reply(kUrl, rt::FakeHttpReply::ok("x"));
    LoadManager::Options options;
    // Default options must give an idle timeout of 0. The options object is changed and reused
    // only after this call, and the first request must still show 0 when both are checked at the
    // end.
    LoadManager::urlReqEx(kUrl, nullptr, options);
    options.timeout = 12000;
    options.cache = false;
    LoadManager::urlReqEx(kUrl, nullptr, options);
    EXPECT_EQ(fake->requests()[0].idleTimeoutMs, 0);
    EXPECT_EQ(fake->requests()[1].idleTimeoutMs, 12000);
}

TEST_F(LoadManagerTest, CompletionGetsTheTextAndTheLoaderIsForgotten) {
    fake->reply(kUrl, rt::FakeHttpReply::ok("hello"));
    std::string text;
    LoadManager::urlReq(
        kUrl, [&text](rt::Event& event) { text = textOf(event); }, nullptr, LoadManager::kGet, nullptr);
    // The load still counts as pending here, since the reply is not delivered inside urlReq. The
    // callback runs in the next frame, and the count must then drop to 0.
    EXPECT_EQ(LoadManager::pendingCount(), 1u);
    runFrames();
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(LoadManager::pendingCount(), 0u);
}

TEST_F(LoadManagerTest, FailureGoesToTheFaultHandlerOrTheLog) {
    // A refused transfer ("securityError") fails like a lost connection.
    const std::vector<std::pair<rt::FakeHttpReply, std::string>> cases = {
        {rt::FakeHttpReply::dropped(), "LoadManager: Load error: [IOErrorEvent"},
        {rt::FakeHttpReply::refused(), "LoadManager: Load error: [SecurityErrorEvent"},
    };
    for (const auto& [reply, logged] : cases) {
        SCOPED_TRACE(logged);
        // Each case needs a fresh fixture: the first one ends by logging a "Load error: " line,
        // which would break the check in the second that nothing was logged while a fault handler
        // was given.
        TearDown();
        SetUp();
        fake->reply(kUrl, reply);
        std::vector<std::string> faults;
        LoadManager::urlReq(kUrl, nullptr, nullptr, LoadManager::kGet,
                            [&faults](rt::Event& event) { faults.push_back(event.type()); });
        runFrames();
        EXPECT_EQ(faults.size(), 1u);
        EXPECT_FALSE(hasLog("Load error: "));
        LoadManager::urlReq(kUrl, nullptr, nullptr, LoadManager::kGet, nullptr);
        runFrames();
        EXPECT_TRUE(hasLog(logged)) << allLog();
        EXPECT_EQ(LoadManager::pendingCount(), 0u);
    }
}

TEST_F(LoadManagerTest, ThrowingCallbackIsLoggedAndTheLoaderStillClosed) {
    fake->reply(kUrl, rt::FakeHttpReply::ok("x"));
    fake->reply("http://game.test/down", rt::FakeHttpReply::dropped());
    LoadManager::urlReq(
        kUrl, [](rt::Event&) { throw rt::Error("bad reply"); }, nullptr, LoadManager::kGet, nullptr);
    LoadManager::urlReq("http://game.test/down", nullptr, nullptr, LoadManager::kGet,
                        [](rt::Event&) { throw rt::Error("bad fault"); });
    // This third load is queued behind two whose callbacks throw. Its text arrives only if neither
    // exception escapes the dispatch and stops the frame.
    std::string later;
    LoadManager::urlReq(
        kUrl, [&later](rt::Event& event) { later = textOf(event); }, nullptr, LoadManager::kGet, nullptr);
    runFrames();
    EXPECT_TRUE(hasLog("LoadManager: completion callback threw: bad reply")) << allLog();
    EXPECT_TRUE(hasLog("LoadManager: error callback threw: bad fault"));
    EXPECT_EQ(later, "x");
    EXPECT_EQ(LoadManager::pendingCount(), 0u);
    EXPECT_EQ(fake->activeTransfers(), 0u);
}

TEST_F(LoadManagerTest, CancelledRequestCallsNothing) {
    fake->reply(kUrl, rt::FakeHttpReply::ok("x").delayed(2));
    bool isCalled = false;
    auto loader = LoadManager::urlReq(
        kUrl, [&isCalled](rt::Event&) { isCalled = true; }, nullptr, LoadManager::kGet, nullptr);
    // The reply is delayed by 2, so one frame leaves the load pending and the first cancel finds
    // it. The second cancel returns false because the load is already forgotten. Three more frames
    // then pass the delay, so a callback that was still attached would have fired.
    runFrames();
    EXPECT_TRUE(LoadManager::cancel(loader.get()));
    EXPECT_FALSE(LoadManager::cancel(loader.get()));
    runFrames(3);
    EXPECT_FALSE(isCalled);
    EXPECT_EQ(LoadManager::pendingCount(), 0u);
}

} // namespace
