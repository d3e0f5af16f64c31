/*
 * Spaces retries by doubling the delay per failure up to a maximum, recomputed from the failure
 * count.
 */
#include "managers/session/RetryBackoff.h"

#include <algorithm>

namespace managers {

void RetryBackoff::recordFailure(double nowMs) {
    // Read before the count rises: an initial 1000 gives 1000, 2000, 4000.
    m_NextAttemptMs = nowMs + nextDelayMs();
    ++m_FailureCount;
}

void RetryBackoff::recordSuccess() {
    m_FailureCount = 0;
    m_NextAttemptMs = 0;
}

double RetryBackoff::nextDelayMs() const {
    double delay = m_InitialDelayMs;
    for (int32_t failure = 0; failure < m_FailureCount && delay < m_MaxDelayMs; ++failure)
        delay *= 2;
    return std::min(delay, m_MaxDelayMs);
}

} // namespace managers
