/*
 * Turns a holding time into points by walking through blocks of periods at a rising rate, until
 * the periods run out, the rate stops growing or the sum reaches the int limit.
 */
#include "managers/challenge/ChallengePoints.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace managers {

int32_t ChallengePoints::pending(double heldSeconds, const Constants& constants) {
    constexpr double kChallengePointsMax = std::numeric_limits<int32_t>::max();
    // The negated comparison also catches NaN, for which every ordering test is false.
    if (!(heldSeconds > 0) || constants.periodMinutes < 1 || constants.periodPoints < 1)
        return 0;
    double periods = std::floor(heldSeconds / 60 / constants.periodMinutes);
    if (!std::isfinite(periods))
        return static_cast<int32_t>(kChallengePointsMax);
    // A step of no periods would never end.
    const double step = std::max(constants.metaPeriodCount, 1);
    double rate = 0;
    double total = 0;
    // With the default constants, 10 hours give 6 periods at 1 point and 4 at 2, so 14.
    while (periods > 0 && total < kChallengePointsMax) {
        const double next = std::min<double>(constants.periodPoints + rate, constants.periodPointsMax);
        // At 30 hours the first 24 periods earn 6 + 12 + 18 + 24 = 60; the rate is then capped at
        // 4 and the last 6 add 24 in one step, 84 in all.
        if (next == rate) {
            // The rate stays: the remaining periods all earn it.
            total += rate * periods;
            break;
        }
        rate = next;
        const double take = std::min(periods, step);
        total = std::floor(total + rate * take);
        periods -= take;
    }
    return static_cast<int32_t>(std::clamp(total, 0.0, kChallengePointsMax));
}

} // namespace managers
