/*
 * Checks a countdown that calls onComplete once its expected completions are in, or once it has
 * waited too long without progress. Completions arrive by direct report, by decrementAndTest() or
 * as events through funcHandle. Time and frames move only when a test moves them, so each test
 * decides when deferred calls and timeouts can happen.
 */
#include "engine/util/SyncCurryCallbackObject.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace {

using engine::SyncCurryCallbackObject;

class SyncCurryCallbackObjectTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Application::reset(); }
    void TearDown() override { rt::Application::reset(); }

    std::shared_ptr<SyncCurryCallbackObject> make(int32_t count) {
        auto sync = SyncCurryCallbackObject::create(count);
        // The callback holds the fixture by raw pointer, so it must not run after the test has
        // ended.
        sync->onComplete = [this] { ++calls; };
        return sync;
    }
    // Runs frames over `milliseconds` of clock time, a frame each 100 ms.
    void runFor(double milliseconds) {
        // Rounds up to whole frames: 250 would run three frames and advance the clock by 300 ms.
        for (double elapsed = 0; elapsed < milliseconds; elapsed += 100) {
            clock->advance(100);
            rt::Application::instance().runFrame();
        }
    }

    // As a member it is installed before SetUp() and outlives TearDown(), so both resets run under
    // the manual clock.
    vex::test::ManualClock::Installed clock;
    int calls = 0;
};

TEST_F(SyncCurryCallbackObjectTest, ReportsWithoutEventsCallBackAtOnceOnTheLast) {
    auto sync = make(2);
    sync->reportCompletion();
    EXPECT_EQ(calls, 0);
    sync->reportCompletion();
    EXPECT_EQ(calls, 1);
    // A surplus report still lowers the count, here from 0 to -1, but doesn't call back again.
    sync->reportCompletion();
    EXPECT_EQ(sync->getPendingCount(), -1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SyncCurryCallbackObjectTest, DecrementAndTestCallsBackOnTheNextFrame) {
    auto sync = make(2);
    sync->decrementAndTest();
    sync->decrementAndTest();
    EXPECT_EQ(calls, 0);
    rt::Application::instance().runFrame();
    EXPECT_EQ(calls, 1);
}

TEST_F(SyncCurryCallbackObjectTest, EventCompletionsRemoveTheHandlesFromTheirSource) {
    auto sync = make(1);
    auto source = std::make_shared<rt::EventDispatcher>();
    source->addEventListener(rt::Event::kComplete, sync->funcHandle);
    rt::Event complete(rt::Event::kComplete);
    source->dispatchEvent(complete);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(source->hasEventListener(rt::Event::kComplete));
}

TEST_F(SyncCurryCallbackObjectTest, TimeOutCallsBackOnceEvenWhenTheLoadsFinishLater) {
    auto sync = make(1);
    runFor(17000);
    EXPECT_EQ(calls, 1);
    sync->reportCompletion();
    EXPECT_EQ(calls, 1);
}

TEST_F(SyncCurryCallbackObjectTest, ProgressKeepsTheWatchAliveAndTimeoutZeroTurnsItOff) {
    auto sync = make(1);
    auto info = std::make_shared<rt::EventDispatcher>();
    bool isUnloaded = false;
    sync->addLoader(info, [&] { isUnloaded = true; });
    // The four rounds add up to 40 seconds, far beyond the 17 that end an idle wait, so only the
    // progress event after each 10 seconds keeps the watch going.
    for (int i = 0; i < 4; ++i) {
        runFor(10000);
        rt::Event progress(rt::Event::kProgress);
        info->dispatchEvent(progress);
    }
    EXPECT_EQ(calls, 0);
    runFor(17000);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(isUnloaded);
    EXPECT_FALSE(info->hasEventListener(rt::Event::kProgress));

    calls = 0;
    auto patient = make(1);
    patient->setTimeout(0);
    runFor(60000);
    EXPECT_EQ(calls, 0);
}

TEST_F(SyncCurryCallbackObjectTest, LoaderCompletionStopsWatchingThatLoader) {
    auto sync = make(1);
    auto info = std::make_shared<rt::EventDispatcher>();
    sync->addLoader(info);
    rt::Event complete(rt::Event::kComplete);
    info->dispatchEvent(complete);
    EXPECT_FALSE(info->hasEventListener(rt::Event::kComplete));
    // The loader's own completion ends the watch on it but doesn't count as a report, so the one
    // pending completion is still owed.
    EXPECT_EQ(sync->getPendingCount(), 1);
}

} // namespace
