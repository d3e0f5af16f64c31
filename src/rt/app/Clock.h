#pragma once

#include <memory>

namespace rt {

// The one source of time of the program. Everything that reads the time
// (getTimer, dates, server time, the frame loop, timers, log lines) goes
// through clock(), so tests can install a manual clock and step it.
class Clock {
public:
    virtual ~Clock();

    // Milliseconds since the process started; never goes backwards.
    virtual double milliseconds() const = 0;
    // Milliseconds since 1970-01-01T00:00:00Z, for dates.
    virtual double wallTime() const = 0;
    // Waits until milliseconds() reaches timeMs (the frame loop's sleep). A
    // manual clock jumps there instead, which keeps loops in tests instant.
    virtual void sleepUntil(double timeMs) = 0;
};

class SystemClock final : public Clock {
public:
    double milliseconds() const override;
    double wallTime() const override;
    void sleepUntil(double timeMs) override;
};

// A clock that stands still at the time it was made with: a tool that sets
// the server time itself keeps a slow or loaded machine out of it.
class StoppedClock final : public Clock {
public:
    StoppedClock(double milliseconds, double wallTime) : m_Milliseconds(milliseconds), m_WallTime(wallTime) {}
    // Stopped at the installed clock's present time.
    static std::shared_ptr<StoppedClock> now();
    double milliseconds() const override { return m_Milliseconds; }
    double wallTime() const override { return m_WallTime; }
    void sleepUntil(double) override {}

private:
    double m_Milliseconds;
    double m_WallTime;
};

// The installed clock (a SystemClock until one is set).
Clock& clock();
// Installs a clock (null restores the system clock) and returns the one it
// replaces. Install before other threads read the time.
std::shared_ptr<Clock> setClock(std::shared_ptr<Clock> clock);

// The runtime's getTimer: whole milliseconds since the process started,
// wrapping like a 32-bit int after about 24.8 days.
int getTimer();

} // namespace rt
