/*
 * Serves the time through one replaceable clock object. clock() hands out the clock given to
 * setClock, or a function-local SystemClock while none is installed, and getTimer and
 * StoppedClock::now read through it. setClock changes an owning pointer and an atomic raw pointer
 * together under a mutex; clock() reads just the atomic and takes no lock.
 */
#include "rt/app/Clock.h"

#include "rt/lang/Num.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace rt {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Taken during static initialisation: close enough to the process start.
const SteadyClock::time_point kProcessStart = SteadyClock::now();

std::mutex s_ClockMutex;
std::shared_ptr<Clock> s_InstalledClock;
std::atomic<Clock*> s_Clock{nullptr};

Clock& systemClock() {
    static SystemClock s_SystemClock;
    return s_SystemClock;
}

} // namespace

Clock::~Clock() = default;

std::shared_ptr<StoppedClock> StoppedClock::now() {
    return std::make_shared<StoppedClock>(clock().milliseconds(), clock().wallTime());
}

// ---- SystemClock ---------------------------------------------------------------

double SystemClock::milliseconds() const {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - kProcessStart).count();
}

double SystemClock::wallTime() const {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepUntil(double timeMs) {
    const double remaining = timeMs - milliseconds();
    // Negated so that a NaN time returns at once too.
    if (!(remaining > 0))
        return;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(remaining));
}

// ---- the installed clock -------------------------------------------------------

Clock& clock() {
    Clock* installed = s_Clock.load(std::memory_order_acquire);
    return installed ? *installed : systemClock();
}

std::shared_ptr<Clock> setClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(s_ClockMutex);
    s_Clock.store(clock.get(), std::memory_order_release);
    // The swap leaves the former owner in the parameter, so the old clock lives at least as long
    // as the caller keeps the returned pointer.
    std::swap(s_InstalledClock, clock);
    return clock;
}

int getTimer() {
    return num::toInt32(std::floor(clock().milliseconds()));
}

} // namespace rt
