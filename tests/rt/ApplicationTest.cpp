/*
 * Drives the application frame by frame on a manual clock and checks the contract of its main
 * loop. Most tests queue work or add hooks, move the clock, run a frame and compare what ran and
 * in which order. Others let the loop run by itself, where a frame limit or a quit call ends it.
 * The application and the configuration are singletons, so both are reset before and after each
 * test, and callbacks can capture a test's locals by reference.
 */
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/events/Event.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using rt::Application;
using rt::Event;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        rt::Config::instance().reset();
    }
    void TearDown() override {
        Application::reset();
        rt::Config::instance().reset();
    }

    Application& app() { return Application::instance(); }

    vex::test::ManualClock::Installed clock;
};

TEST_F(ApplicationTest, FrameRunsPumpPostedCallsEnterFrameExitFrameAndRenderInOrder) {
    std::vector<std::string> order;
    // Added first but with order 10, this hook still runs after the one added without an order, so
    // the order value outranks the sequence of adding.
    app().addRenderHook([&] { order.push_back("present"); }, 10);
    app().addRenderHook([&] { order.push_back("draw"); });
    app().addPumpHook([&] { order.push_back("pump"); });
    app().frameEvents().addEventListener(Event::kEnterFrame, [&](Event&) { order.push_back("enterFrame"); });
    app().frameEvents().addEventListener(Event::kExitFrame, [&](Event&) { order.push_back("exitFrame"); });
    app().postToMainThread([&] { order.push_back("posted"); });
    // A delay of 0 is already due in the coming frame, since the call is scheduled before that
    // frame starts.
    app().callLater(0, [&] { order.push_back("call"); });

    app().runFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"pump", "posted", "call", "enterFrame", "exitFrame", "draw",
                                               "present"}));
    EXPECT_EQ(app().frameCount(), 1u);
}

TEST_F(ApplicationTest, DelayedCallsRunWhenDueInDueTimeThenSchedulingOrder) {
    std::string order;
    // The calls fall due at 30, 10, 10, 5 and 100 ms. At 9 ms only the cancelled one would have
    // been due, so nothing runs. At 30 ms the two due at 10 run in scheduling order, then the one
    // due at 30, giving "abc"; the last is still waiting.
    app().callLater(30, [&] { order += 'c'; });
    app().callLater(10, [&] { order += 'a'; });
    app().callLater(10, [&] { order += 'b'; });
    const Application::CallId cancelled = app().callLater(5, [&] { order += 'x'; });
    app().callLater(100, [&] { order += 'z'; });
    EXPECT_TRUE(app().cancelCall(cancelled));
    // Cancelling answers whether a pending call was removed, so a second try with the same id
    // gives false.
    EXPECT_FALSE(app().cancelCall(cancelled));

    clock->advance(9);
    app().runFrame();
    EXPECT_EQ(order, "");
    clock->advance(21);
    app().runFrame();
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(app().isCallPending(cancelled), false);
}

TEST_F(ApplicationTest, CallScheduledByADueCallWaitsForTheNextFrame) {
    int runs = 0;
    // The function reschedules itself through a reference to this variable, which must outlive
    // both frames. If a frame also ran calls scheduled during it, a delay of 0 would keep the
    // first frame from ever ending.
    std::function<void()> again = [&] {
        ++runs;
        app().callLater(0, again);
    };
    app().callLater(0, again);
    app().runFrame();
    EXPECT_EQ(runs, 1);
    app().runFrame();
    EXPECT_EQ(runs, 2);
}

TEST_F(ApplicationTest, WorkPostedFromOtherThreadsRunsOnTheMainThreadNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    // A plain int is enough, because only the posted calls touch it and they all run on the main
    // thread. The workers do no more than post.
    int delivered = 0;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([&] {
            for (int item = 0; item < 50; ++item) {
                app().postToMainThread([&] {
                    EXPECT_EQ(std::this_thread::get_id(), mainThread);
                    ++delivered;
                });
            }
        });
    }
    // Joining first makes sure that all 4 * 50 calls are queued before the single frame, which
    // then has to deliver the full 200.
    for (std::thread& worker : workers)
        worker.join();
    app().runFrame();
    EXPECT_EQ(delivered, 200);
}

TEST_F(ApplicationTest, DeactivationDropsTheFrameRateToFourAndActivationRestoresThirty) {
    std::vector<std::string> events;
    for (const char* type : {Event::kActivate, Event::kDeactivate})
        app().addEventListener(type, [&](Event& event) { events.push_back(event.type()); });
    EXPECT_EQ(app().frameRate(), 30);

    app().setActive(false);
    app().setActive(false); // no change, no event
    EXPECT_EQ(app().frameRate(), 4);
    EXPECT_FALSE(app().isActive());
    app().setActive(true);
    EXPECT_EQ(app().frameRate(), 30);
    EXPECT_EQ(events, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(ApplicationTest, RunPacesFramesByTheFrameRateUntilTheFrameLimit) {
    struct Case {
        bool isActive;
        double expectedSpanMs;
    };
    // Five frames enclose four intervals: 4 * 33.33 = 133.33 ms at 30 frames a second, and 4 * 250
    // = 1000 ms at the background rate of 4.
    for (const Case& test : {Case{true, 4 * 1000.0 / 30}, Case{false, 4 * 250.0}}) {
        // The previous pass left a listener that refers to its own, now destroyed, list of times.
        // The reset removes it before the loop runs again.
        Application::reset();
        clock->setTime(0);
        rt::Config::instance().set("frameLimit", 5);
        app().setActive(test.isActive);
        std::vector<double> frameTimes;
        app().frameEvents().addEventListener(Event::kEnterFrame,
                                             [&](Event&) { frameTimes.push_back(clock->milliseconds()); });
        app().run();
        ASSERT_EQ(frameTimes.size(), 5u);
        EXPECT_NEAR(frameTimes.back() - frameTimes.front(), test.expectedSpanMs, 1e-6);
    }
}

TEST_F(ApplicationTest, QuitEndsRunAfterTheCurrentFrame) {
    rt::Config::instance().set("frameLimit", 100); // a safety net, should quit fail
    int frames = 0;
    app().frameEvents().addEventListener(Event::kEnterFrame, [&](Event&) {
        if (++frames == 3)
            app().quit(7);
    });
    // The code given to quit is what run returns. The frame that calls it is the third, and a
    // count of exactly 3 shows that no further one starts.
    EXPECT_EQ(app().run(), 7);
    EXPECT_EQ(frames, 3);
    // The next run starts afresh; ended by the frame limit it answers 0.
    rt::Config::instance().set("frameLimit", 2);
    EXPECT_EQ(app().run(), 0);
}

TEST_F(ApplicationTest, AnExceptionInAHookIsReportedAndTheFrameGoesOn) {
    std::string reported;
    // The handler receives an exception_ptr, which has to be rethrown to get at the message.
    app().setUncaughtErrorHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            reported = exception.what();
        }
    });
    bool isRendered = false;
    // The pump hook runs first in a frame and the render hook last, so a rendered frame shows that
    // the steps after the failure still took place.
    app().addPumpHook([] { throw std::runtime_error("pump failed"); });
    app().addRenderHook([&] { isRendered = true; });
    app().runFrame();
    EXPECT_EQ(reported, "pump failed");
    EXPECT_TRUE(isRendered);
}

TEST_F(ApplicationTest, RemovedHookNoLongerRuns) {
    int calls = 0;
    const Application::HookId id = app().addPumpHook([&] { ++calls; });
    app().runFrame();
    EXPECT_TRUE(app().removeHook(id));
    app().runFrame();
    EXPECT_EQ(calls, 1);
}

} // namespace
