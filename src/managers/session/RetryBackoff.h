#pragma once

#include <cstdint>

namespace managers {

// Spacing of automatic retries after consecutive failures: the first retry
// may go after the initial delay, each further failure doubles the delay up
// to the maximum, and a success starts over. Times are local milliseconds
// (TimeManager::getTime).
class RetryBackoff {
public:
    RetryBackoff(double initialDelayMs, double maxDelayMs)
        : m_InitialDelayMs(initialDelayMs), m_MaxDelayMs(maxDelayMs) {}

    void recordFailure(double nowMs);
    void recordSuccess();
    // True when no failure is pending or its delay has passed.
    bool isReady(double nowMs) const { return nowMs >= m_NextAttemptMs; }
    double nextAttemptTime() const { return m_NextAttemptMs; }
    int32_t failureCount() const { return m_FailureCount; }
    // The delay the next failure would start.
    double nextDelayMs() const;

private:
    double m_InitialDelayMs = 0;
    double m_MaxDelayMs = 0;
    int32_t m_FailureCount = 0;
    double m_NextAttemptMs = 0;
};

} // namespace managers
