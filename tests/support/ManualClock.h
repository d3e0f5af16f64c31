#pragma once

#include "rt/app/Clock.h"

#include <atomic>
#include <memory>

namespace vex::test {

// A clock that moves only when told. sleepUntil jumps to the wake-up time, so
// Application::run finishes at once while still seeing time pass.
class ManualClock final : public rt::Clock {
public:
    // Installs a new manual clock as the runtime clock until the returned
    // scope ends (see Installed).
    class Installed;

    double milliseconds() const override { return m_Now.load(); }
    double wallTime() const override { return m_WallStart.load() + m_Now.load(); }
    void sleepUntil(double timeMs) override;

    void advance(double milliseconds);
    void setTime(double milliseconds) { m_Now.store(milliseconds); }
    // Wall time (ms since the epoch) at the current clock time.
    void setWallTime(double millisecondsSinceEpoch) {
        m_WallStart.store(millisecondsSinceEpoch - m_Now.load());
    }

private:
    std::atomic<double> m_Now{0};
    // 2020-01-01T00:00:00Z: a fixed, readable date for tests.
    std::atomic<double> m_WallStart{1577836800000.0};
};

// Installs a ManualClock for the scope of a test; when it ends, the newest
// manual clock still alive runs again, or the clock before them all.
class ManualClock::Installed {
public:
    Installed();
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    ManualClock& clock() { return *m_Clock; }
    ManualClock* operator->() { return m_Clock.get(); }

private:
    std::shared_ptr<ManualClock> m_Clock;
};

} // namespace vex::test
