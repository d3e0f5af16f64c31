/*
 * Runs the application's main loop on a manual clock and checks how a run ends and how activity
 * changes its pace. The fixture records activate, deactivate and exiting events with the time of
 * each, so one list shows both order and delay. Exits are started by a request, by a raised signal
 * or from the inactive state, and an exit condition can hold the run open for a limited grace
 * time. The application and its configuration are process-wide, so they are reset around each
 * test, and a test that resets again must add its own listeners.
 */
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/events/Event.h"
#include "rt/platform/Window.h"

#include "GLTestSupport.h"
#include "support/ManualClock.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

using rt::Application;
using ::testing::ElementsAre;

// The manual clock is a member, so it is installed before the constructor body resets the
// application and removed only after the destructor body has run.
class ApplicationLifeCycle : public ::testing::Test {
protected:
    ApplicationLifeCycle() {
        Application::reset();
        rt::Config::instance().reset();
        for (const char* type : {rt::Event::kActivate, rt::Event::kDeactivate, rt::Event::kExiting})
            app().addEventListener(type, [this](rt::Event& event) {
                // The cast cuts the time to whole milliseconds: an event at 133.33 is recorded as
                // "deactivate 133".
                events.push_back(event.type() + " " + std::to_string(static_cast<int>(clock->milliseconds())));
            });
        app().frameEvents().addEventListener(rt::Event::kEnterFrame, [this](rt::Event&) { ++frames; });
    }
    ~ApplicationLifeCycle() override {
        // Done here rather than in the signal test, so the handlers are also undone when that test
        // ends early.
        Application::restoreStopSignals();
        Application::reset();
        rt::Config::instance().reset();
    }

    Application& app() { return Application::instance(); }

    vex::test::ManualClock::Installed clock;
    std::vector<std::string> events;
    int frames = 0;
};

TEST_F(ApplicationLifeCycle, AnExitWithoutConditionEndsRightAfterDeactivateAndExiting) {
    app().callLater(100, [this] { app().requestExit(); });
    app().run();
    // Four frame steps of 1000/30 ms make 133.33, the frame in which the delayed call runs. Equal
    // times on both events show that no frame passes between them.
    EXPECT_THAT(events, ElementsAre("deactivate 133", "exiting 133"));
    EXPECT_TRUE(app().isExiting());
    EXPECT_EQ(app().frameRate(), Application::kBackgroundFrameRate);
}

TEST_F(ApplicationLifeCycle, TheRunWaitsForTheExitConditionButNoLongerThanThreeSeconds) {
    bool isAnswered = false;
    app().setExitCondition([&] { return isAnswered; });
    // The answer is scheduled from inside the exiting event, so delayed calls must still run while
    // the loop waits for the condition.
    app().addEventListener(rt::Event::kExiting, [&](rt::Event&) { app().callLater(1000, [&] { isAnswered = true; }); });
    app().requestExit();
    app().run();
    // Frames at 4 a second after the deactivation: the answer is seen at the first frame after 1 s.
    EXPECT_GE(clock->milliseconds(), 1000);
    // Background frames are 250 ms apart, so the first one at or after 1000 ms comes by 1250.
    EXPECT_LT(clock->milliseconds(), 1300);

    // Drops the first half's listener, condition and exit state. The clock runs on, which is why
    // the second half measures from a start time.
    Application::reset();
    app().setExitCondition([] { return false; });
    const double start = clock->milliseconds();
    app().requestExit();
    app().run();
    EXPECT_GE(clock->milliseconds() - start, Application::kExitGraceMs);
    EXPECT_LT(clock->milliseconds() - start, Application::kExitGraceMs + 300);
}

TEST_F(ApplicationLifeCycle, SigtermSigintAndSighupEndTheRunLikeClosingTheWindow) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Also removes the fixture's listeners and those of the previous pass. Only the one added
        // next is left, hence a bare "exiting" without a time.
        Application::reset();
        events.clear();
        app().addEventListener(rt::Event::kExiting, [this](rt::Event&) { events.push_back("exiting"); });
        Application::catchStopSignals();
        // The signal is raised from within the running loop. Uncaught, each of these three would
        // by default terminate the test process.
        app().callLater(50, [signal] { std::raise(signal); });
        app().run();
        EXPECT_THAT(events, ElementsAre("exiting"));
    }
}

TEST_F(ApplicationLifeCycle, AnInactiveApplicationOnlyHearsExiting) {
    app().setActive(false);
    // Forgets the deactivate event that setActive has just caused, so the list shows only what the
    // exit itself sends.
    events.clear();
    app().requestExit();
    app().run();
    EXPECT_THAT(events, ElementsAre("exiting 0"));
}

TEST_F(ApplicationLifeCycle, IdleModeAndBackgroundExecutionAreKept) {
    EXPECT_EQ(app().systemIdleMode(), "normal");
    EXPECT_FALSE(app().executeInBackground());
    app().setSystemIdleMode("keepAwake");
    app().setExecuteInBackground(true);
    EXPECT_EQ(app().systemIdleMode(), "keepAwake");
    EXPECT_TRUE(app().executeInBackground());
}

TEST_F(ApplicationLifeCycle, TheWindowsFocusAndMinimisingSwitchTheApplication) {
    VEX_REQUIRE_GL();
    const auto& window = vex::test::glTestWindow().window;
    window->attach(app(), nullptr);
    window->noteWindowState(SDL_WINDOWEVENT_FOCUS_LOST);
    // Losing focus and being minimised are two separate reasons to be inactive, yet they give one
    // deactivate event. Regaining focus clears only the first, so the application stays inactive
    // until the window is restored too.
    window->noteWindowState(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(app().frameRate(), 4);
    window->noteWindowState(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(app().isActive());
    window->noteWindowState(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(app().frameRate(), 30);
    // The window was handed this application, so the link is cut before the fixture resets it.
    window->detach();
    EXPECT_THAT(events, ElementsAre("deactivate 0", "activate 0"));
}

} // namespace
