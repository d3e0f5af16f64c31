/*
 * Runs a repeating timer as a chain of single calls booked with Application: scheduleAt() books
 * one, and tick() handles it and books the next from the previous due time. m_CallId is nonzero
 * while a call is pending, and stop(), a delay change and the destructor cancel it through
 * cancelScheduled(). Listeners run inside tick() and may stop, restart or destroy the timer, so
 * tick() checks its state again after dispatching.
 */
#include "rt/app/Timer.h"

#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/lang/Error.h"
#include "rt/events/TimerEvent.h"

#include <cmath>
#include <string>

namespace rt {

std::shared_ptr<Timer> Timer::create(double delayMs, int repeatCount) {
    return std::make_shared<Timer>(delayMs, repeatCount);
}

Timer::Timer(double delayMs, int repeatCount) : m_RepeatCount(repeatCount) {
    checkDelay(delayMs);
    m_Delay = delayMs;
}

Timer::~Timer() {
    cancelScheduled();
}

// ---- running -------------------------------------------------------------------

void Timer::start() {
    if (m_IsRunning)
        return;
    m_IsRunning = true;
    scheduleAt(clock().milliseconds() + m_Delay);
}

void Timer::stop() {
    m_IsRunning = false;
    cancelScheduled();
}

void Timer::reset() {
    stop();
    m_CurrentCount = 0;
}

// ---- settings ------------------------------------------------------------------

void Timer::setDelay(double delayMs) {
    checkDelay(delayMs);
    m_Delay = delayMs;
    if (!m_IsRunning)
        return;
    cancelScheduled();
    scheduleAt(clock().milliseconds() + m_Delay);
}

void Timer::setRepeatCount(int repeatCount) {
    m_RepeatCount = repeatCount;
    if (m_IsRunning && m_RepeatCount > 0 && m_CurrentCount >= m_RepeatCount)
        stop();
}

void Timer::checkDelay(double delayMs) {
    if (std::isfinite(delayMs) && delayMs >= 0)
        return;
    throw RangeError("Timer: delay " + std::to_string(delayMs) + " is out of range", 2066);
}

// ---- ticking -------------------------------------------------------------------

void Timer::scheduleAt(double timeMs) {
    m_DueTime = timeMs;
    // Through the handle: the application must not keep the timer alive or
    // reach it once it is destroyed.
    m_CallId = Application::instance().callAt(timeMs, [handle = weakHandle()] {
        if (EventDispatcher* timer = EventDispatcher::fromHandle(handle))
            static_cast<Timer*>(timer)->tick();
    });
}

void Timer::cancelScheduled() {
    if (m_CallId != 0 && Application::exists())
        Application::instance().cancelCall(m_CallId);
    m_CallId = 0;
}

void Timer::tick() {
    // This call is used up; clearing its id first lets the check after the dispatch recognise a
    // new booking made by a listener.
    m_CallId = 0;
    if (!m_IsRunning)
        return;
    ++m_CurrentCount;
    const double dueTime = m_DueTime;
    const auto handle = weakHandle();

    TimerEvent tickEvent(TimerEvent::kTimer);
    dispatchEvent(tickEvent);
    if (handle.expired())
        return; // a listener destroyed the timer
    // Stopped, or stopped and started again, by a listener.
    if (!m_IsRunning || m_CallId != 0)
        return;

    if (m_RepeatCount > 0 && m_CurrentCount >= m_RepeatCount) {
        // Cleared before the dispatch so that a listener can start() the timer again. The count
        // stays, so such a restart completes after one more tick.
        m_IsRunning = false;
        TimerEvent completeEvent(TimerEvent::kTimerComplete);
        dispatchEvent(completeEvent);
        return;
    }
    const double now = clock().milliseconds();
    // Counting from the due time keeps lateness from adding up: with delay 50 and due time 100, a
    // tick run at 110 books 150, one run at 160 books 210.
    double nextTime = dueTime + m_Delay;
    if (nextTime <= now)
        nextTime = now + m_Delay; // a whole period late: drop the missed tick
    scheduleAt(nextTime);
}

} // namespace rt
