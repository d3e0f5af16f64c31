#pragma once

#include "rt/events/EventDispatcher.h"

#include <cstdint>
#include <memory>

namespace rt {

// The runtime's timer: dispatches "timer" every delay milliseconds and, when
// repeatCount is above 0, "timerComplete" after that many ticks.
//
// Driven by Application: due timers fire in step 3 of a frame, so a timer
// fires at most once per frame. It keeps its cadence on its original schedule
// (a 50 ms timer at 30 frames per second fires on alternating 1- and 2-frame
// gaps), but a tick that is a whole period late is dropped rather than fired
// in a burst, as the runtime does. The first tick comes delay after start().
//
// The application holds a running timer weakly: whoever owns the timer keeps
// it running, and a destroyed timer never fires.
class Timer : public EventDispatcher {
public:
    static std::shared_ptr<Timer> create(double delayMs, int repeatCount = 0);

    // Throws RangeError (#2066) when delayMs is negative or not finite.
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    // Starts from the current count; nothing when already running.
    void start();
    // Stops; the count stays.
    void stop();
    // Stops and sets the count back to 0.
    void reset();

    bool running() const { return m_IsRunning; }
    int currentCount() const { return m_CurrentCount; }

    double delay() const { return m_Delay; }
    // A running timer starts a new full delay from now, keeping its count.
    // Throws RangeError (#2066) when delayMs is negative or not finite.
    void setDelay(double delayMs);
    // 0 (or less) repeats for ever. Lowering it to the current count or below
    // stops a running timer without "timerComplete".
    int repeatCount() const { return m_RepeatCount; }
    void setRepeatCount(int repeatCount);

private:
    static void checkDelay(double delayMs);
    void scheduleAt(double timeMs);
    void cancelScheduled();
    void tick();

    double m_Delay = 0;
    int m_RepeatCount = 0;
    int m_CurrentCount = 0;
    bool m_IsRunning = false;
    std::uint64_t m_CallId = 0;
    // Clock time (ms) the pending tick was due at.
    double m_DueTime = 0;
};

} // namespace rt
