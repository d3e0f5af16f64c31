/*
 * Records seven failures in a row, each at the moment the previous delay ends, and checks the
 * growing delays and the reset by a success.
 */
#include "managers/session/RetryBackoff.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using managers::RetryBackoff;

TEST(RetryBackoff, DelaysDoubleUpToTheMaximumAndASuccessStartsOver) {
    RetryBackoff backoff(1000, 30000);
    EXPECT_TRUE(backoff.isReady(0));
    std::vector<double> delays;
    double now = 0;
    for (int failure = 0; failure < 7; ++failure) {
        backoff.recordFailure(now);
        delays.push_back(backoff.nextAttemptTime() - now);
        // The boundary is exact: one millisecond early is refused, the time itself is accepted.
        EXPECT_FALSE(backoff.isReady(backoff.nextAttemptTime() - 1));
        now = backoff.nextAttemptTime();
        EXPECT_TRUE(backoff.isReady(now));
    }
    // The sixth delay would be 1000 * 32 = 32000 and is held at the maximum of 30000.
    EXPECT_EQ(delays, (std::vector<double>{1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    backoff.recordSuccess();
    // Time 0 lies before all recorded failures, so a success must clear the waiting time as well
    // as the count.
    EXPECT_TRUE(backoff.isReady(0));
    EXPECT_EQ(backoff.failureCount(), 0);
    EXPECT_EQ(backoff.nextDelayMs(), 1000);
}

} // namespace
