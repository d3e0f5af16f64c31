/*
 * Runs timers against a clock that moves when a test advances it, so ticks follow from exact
 * numbers instead of real time. A timer is checked when the application runs a frame, which is why
 * runFrames always advances the clock first and then runs the frame. Listeners write what they
 * receive into a journal, and the tests compare it as a whole, which also catches extra or
 * misplaced events.
 */
#include "rt/app/Timer.h"
#include "rt/app/Application.h"
#include "rt/lang/Error.h"
#include "rt/events/TimerEvent.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using rt::Application;
using rt::Event;
using rt::Timer;

class TimerTest : public ::testing::Test {
protected:
    // The application is one shared instance, so it is reset on both sides of a test to keep
    // timers and frames of one test out of the next.
    void SetUp() override { Application::reset(); }
    void TearDown() override { Application::reset(); }

    // Advances the clock by stepMs, then runs a frame, count times.
    void runFrames(int count, double stepMs) {
        for (int frame = 0; frame < count; ++frame) {
            clock->advance(stepMs);
            Application::instance().runFrame();
        }
    }

    // Journals "timer<count>" and "complete" events of the timer.
    void listen(Timer& timer) {
        // The listener holds the timer by reference, so the timer must outlive its dispatches. The
        // count is already raised when the event arrives, so the first entry is "timer1", not
        // "timer0".
        timer.addEventListener(rt::TimerEvent::kTimer, [this, &timer](Event& event) {
            EXPECT_NE(dynamic_cast<rt::TimerEvent*>(&event), nullptr);
            journal.push_back("timer" + std::to_string(timer.currentCount()));
        });
        timer.addEventListener(rt::TimerEvent::kTimerComplete,
                               [this](Event&) { journal.push_back("complete"); });
    }

    vex::test::ManualClock::Installed clock;
    std::vector<std::string> journal;
};

TEST_F(TimerTest, TicksRepeatCountTimesThenCompletes) {
    auto timer = Timer::create(100, 3);
    listen(*timer);
    timer->start();
    runFrames(1, 99);
    EXPECT_TRUE(journal.empty());
    // These frames run at 199, 299, 399, 499 and 599 ms. The first three deliver the ticks due at
    // 100, 200 and 300 ms, and the last two show that nothing follows completion.
    runFrames(5, 100);
    EXPECT_EQ(journal, (std::vector<std::string>{"timer1", "timer2", "timer3", "complete"}));
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(timer->currentCount(), 3);
}

TEST_F(TimerTest, FiresAtMostOncePerFrameAndDropsMissedTicks) {
    auto timer = Timer::create(10);
    listen(*timer);
    timer->start();
    // Ten ticks fall due in each 100 ms frame, yet one is delivered and counted.
    runFrames(3, 100);
    EXPECT_EQ(journal, (std::vector<std::string>{"timer1", "timer2", "timer3"}));
}

TEST_F(TimerTest, KeepsItsCadenceWhenFramesDoNotDivideTheDelay) {
    // 50 ms ticks seen through 30 ms frames for 990 ms: one tick per 50 ms due
    // time, not one per two frames.
    auto timer = Timer::create(50);
    timer->start();
    int ticks = 0;
    timer->addEventListener(Event::kTimer, [&](Event&) { ++ticks; });
    runFrames(33, 30);
    // Due times run from 50 to 950 ms, which makes 19. Restarting the wait at each late frame
    // would tick every 60 ms and give 16.
    EXPECT_EQ(ticks, 19);
}

TEST_F(TimerTest, StopKeepsTheCountAndResetClearsIt) {
    auto timer = Timer::create(10);
    listen(*timer);
    timer->start();
    runFrames(2, 10);
    timer->stop();
    runFrames(2, 10);
    EXPECT_EQ(timer->currentCount(), 2);
    timer->start();
    runFrames(1, 10);
    EXPECT_EQ(timer->currentCount(), 3);
    timer->reset();
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(timer->currentCount(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"timer1", "timer2", "timer3"}));
}

TEST_F(TimerTest, ListenerThatStopsTheTimerPreventsCompletion) {
    auto timer = Timer::create(10, 2);
    listen(*timer);
    // Stopping at count 1 of 2 rules out both the second tick and the completion event.
    timer->addEventListener(Event::kTimer, [&](Event&) { timer->stop(); });
    timer->start();
    runFrames(4, 10);
    EXPECT_EQ(journal, (std::vector<std::string>{"timer1"}));
}

TEST_F(TimerTest, DelayOutOfRangeThrowsRangeError) {
    for (double delay :
         {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(Timer{delay}, rt::RangeError) << delay;
        Timer timer(5);
        try {
            timer.setDelay(delay);
            ADD_FAILURE() << "no error for " << delay;
        } catch (const rt::RangeError& error) {
            EXPECT_EQ(error.errorID(), 2066);
        }
        // A rejected delay leaves the old one in place.
        EXPECT_EQ(timer.delay(), 5);
    }
}

TEST_F(TimerTest, ChangingTheDelayRestartsTheWaitFromNow) {
    auto timer = Timer::create(100);
    listen(*timer);
    timer->start();
    runFrames(1, 90);
    // At 90 ms the new wait starts, so the tick is due at 140 ms. The frame at 130 ms stays silent
    // although the old due time of 100 ms has passed.
    timer->setDelay(50);
    runFrames(1, 40);
    EXPECT_TRUE(journal.empty());
    runFrames(1, 10);
    EXPECT_EQ(journal, (std::vector<std::string>{"timer1"}));
}

TEST_F(TimerTest, DestroyedTimerNeverFires) {
    int ticks = 0;
    auto timer = Timer::create(10);
    timer->addEventListener(Event::kTimer, [&](Event&) { ++ticks; });
    timer->start();
    // This is the reset of the shared pointer, not Timer::reset. It drops the only owner while the
    // timer is running.
    timer.reset();
    runFrames(3, 10);
    EXPECT_EQ(ticks, 0);
}

TEST_F(TimerTest, TimerNotOwnedBySharedPtrStopsWhenItGoesOutOfScope) {
    int ticks = 0;
    {
        // A running timer on the stack has no shared owner, so its destructor alone must end the
        // ticking. The counter lives outside the block because the listener refers to it.
        Timer timer(10);
        timer.addEventListener(Event::kTimer, [&](Event&) { ++ticks; });
        timer.start();
        runFrames(2, 10);
    }
    runFrames(2, 10);
    EXPECT_EQ(ticks, 2);
}

} // namespace
