/*
 * Checks how a login waits until a battle watched by another player must be over, 150 seconds
 * after the last view time. The fixture answers every service with one stored view time and a
 * server clock that moves with the test's clock. A test starts the check, runs frames and compares
 * two logs: the requests with the millisecond they were sent, and the callbacks as text. The view
 * time is either known beforehand or asked from the server, and a waiting player is asked about
 * again until the time has passed or the check is cleared.
 */
#include "managers/combat/PvpManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::PvpManager;
using managers::TimeManager;
using managers::TransactionManager;

// The server's clock at the test's start (seconds).
constexpr double kServerStart = 100000;

// Holds the scripted server and both logs. The responder and the callbacks capture the fixture, so
// it has to outlive whatever the manager still has pending.
class PvpManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        TimeManager::setServerTime(kServerStart);
        // The server answers "getLastViewTime" with storedViewTime and keeps its clock running.
        fake->setResponder([this](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
            // Only the transactions address is answered here; a request to another one gets no
            // reply from this function.
            if (request.url != vex::test::kTransactionsUrl)
                return std::nullopt;
            vex::test::DecodedRequest decoded = vex::test::decodeTransactionRequest(request.body);
            const std::vector<std::string> names = decoded.services();
            // One HTTP request can carry several services, and each is logged with the time of the
            // whole batch.
            for (const std::string& name : names)
                askedAt.push_back(name + " " + std::to_string(static_cast<int64_t>(elapsedMs())));
            // The reply's server time follows the elapsed time: 5000 ms after the start it reads
            // 100005.
            return rt::FakeHttpReply::ok(
                vex::test::goodReply(names, kServerStart + elapsedMs() / 1000, rt::Value(storedViewTime)));
        });
    }
    void TearDown() override {
        // Drops a check that is still waiting, whose callbacks would otherwise point into a
        // destroyed fixture.
        PvpManager::reset();
        ManagerTest::TearDown();
    }

    double elapsedMs() { return clock->milliseconds() - startMs; }

    // Runs frames for this many milliseconds of the clock, 10 ms apart.
    void runFor(int milliseconds) {
        for (int step = 0; step < milliseconds / 10; ++step) {
            clock->advance(10);
            rt::Application::instance().runFrame();
        }
    }

    // Starts a login check and writes its outcome as text. The waiting callback may run more than
    // once, each time with the second from which the login is valid.
    void check() {
        PvpManager::checkValidLogin([this] { events.push_back("success"); },
                                    [this](int32_t validFrom) { events.push_back("waiting " + std::to_string(validFrom)); });
    }

    // The clock when the server's clock read kServerStart.
    double startMs = 0;
    int32_t storedViewTime = 0;
    std::vector<std::string> askedAt;
    std::vector<std::string> events;
};

TEST_F(PvpManagerTest, AKnownViewTimeDecidesAtOnceAndAWaitingPlayerIsAskedAboutAgain) {
    struct Case {
        int32_t secondsSinceView;
        bool isValid;
        // When the next "getLastViewTime" goes out (ms), for a waiting player.
        int nextAskMs;
    };
    // The next question comes when the wait is over, but after 10 seconds at the latest. A view 40
    // seconds ago leaves 110 seconds and is asked about after 10; one 145 seconds ago leaves 5 and
    // is asked about after 5. At exactly 150 the login is valid.
    for (const Case& c : {Case{40, false, 10000}, Case{145, false, 5000}, Case{150, true, 0}, Case{400, true, 0}}) {
        SCOPED_TRACE(c.secondsSinceView);
        PvpManager::reset();
        askedAt.clear();
        events.clear();
        // Taken together with the server time below, so that both clocks start again at zero
        // elapsed time for each case.
        startMs = clock->milliseconds();
        TimeManager::setServerTime(kServerStart);
        const auto viewTime = static_cast<int32_t>(kServerStart) - c.secondsSinceView;
        storedViewTime = viewTime;
        PvpManager::setLastViewTime(viewTime);
        check();
        if (c.isValid) {
            EXPECT_EQ(events, std::vector<std::string>{"success"});
            // Success also forgets the known view time, so a later check would start without one.
            EXPECT_EQ(PvpManager::getLastViewTime(), 0);
            // Cleared: nothing more happens.
            runFor(20000);
            EXPECT_EQ(events.size(), 1u);
            EXPECT_TRUE(askedAt.empty());
            continue;
        }
        // For 40 seconds the view time is 99960 and the login becomes valid at 100110.
        EXPECT_EQ(events, std::vector<std::string>{"waiting " + std::to_string(viewTime + 150)});
        EXPECT_TRUE(askedAt.empty());
        // Stops one 10 ms step short, so that the question is pinned to a single step.
        runFor(c.nextAskMs - 10);
        EXPECT_TRUE(askedAt.empty());
        runFor(10);
        EXPECT_EQ(askedAt, std::vector<std::string>{"getLastViewTime " + std::to_string(c.nextAskMs)});
        // Its answer (still waiting) arrives before the next case starts.
        runFor(100);
        // One event came from the check and one from the answer; the count leaves open which kind
        // the second one is.
        EXPECT_EQ(events.size(), 2u);
    }
}

TEST_F(PvpManagerTest, WithoutAViewTimeTheServerIsAskedAtOnceAndTheWaitEndsInSuccess) {
    // A view at 99855 makes the login valid at 100005, five seconds after the start.
    storedViewTime = static_cast<int32_t>(kServerStart) - 145;
    check();
    // Flushed at once, not left for the next batch.
    EXPECT_EQ(askedAt, std::vector<std::string>{"getLastViewTime 0"});
    runFor(100);
    EXPECT_EQ(events, std::vector<std::string>{"waiting " + std::to_string(storedViewTime + 150)});
    // The answer is not kept as the known view time.
    EXPECT_EQ(PvpManager::getLastViewTime(), 0);

    // Six seconds cover the second question, due after five, and its reply. After the success the
    // count of questions stays at two.
    runFor(6000);
    EXPECT_EQ(askedAt.size(), 2u);
    EXPECT_EQ(events.back(), "success");
    runFor(20000);
    EXPECT_EQ(askedAt.size(), 2u);
}

TEST_F(PvpManagerTest, AClearedCheckCallsNobody) {
    storedViewTime = static_cast<int32_t>(kServerStart) - 40;
    check();
    // The question is already on its way when the check is cleared, so its reply still arrives and
    // must find nobody to call.
    PvpManager::clearValidLogin();
    runFor(30000);
    EXPECT_TRUE(events.empty());
}

TEST_F(PvpManagerTest, TheStartUpStepStoresTheViewTimeAndSessionStartForwardsItsOwn) {
    storedViewTime = 4242;
    PvpManager::init();
    // The step is done only when the reply is in; init merely queues the question, and the flush
    // sends it.
    EXPECT_FALSE(PvpManager::inited());
    TransactionManager::flush();
    runFor(100);
    EXPECT_TRUE(PvpManager::inited());
    EXPECT_EQ(PvpManager::getLastViewTime(), 4242);

    // The default services hand the session's value on to the manager.
    managers::SessionServices::install(nullptr);
    managers::SessionServices::get().setPvpLastViewTime(77);
    EXPECT_EQ(PvpManager::getLastViewTime(), 77);
}

TEST_F(PvpManagerTest, NeedToWaitForLoginUntilTheBattleTimeHasPassed) {
    const auto now = static_cast<int32_t>(kServerStart);
    EXPECT_TRUE(PvpManager::needToWaitForLogin(now));
    // The last second of waiting: 149 seconds after the view the player still waits, at 150 no
    // longer. A view time of 0 lies so far back that it never causes a wait here.
    EXPECT_TRUE(PvpManager::needToWaitForLogin(now - 149));
    EXPECT_FALSE(PvpManager::needToWaitForLogin(now - 150));
    EXPECT_FALSE(PvpManager::needToWaitForLogin(0));
}

} // namespace
