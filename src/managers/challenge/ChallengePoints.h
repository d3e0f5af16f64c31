#pragma once

#include <cstdint>

namespace managers {

// The points a held challenge planet earns: one rule, which the client's
// pending sums and the stand-in server's booking both call.
class ChallengePoints {
public:
    struct Constants {
        // Length of one holding period.
        int32_t periodMinutes = 60;
        // Points per period, and the step by which the rate grows.
        int32_t periodPoints = 1;
        // The highest rate per period.
        int32_t periodPointsMax = 4;
        // Periods before the rate grows.
        int32_t metaPeriodCount = 6;
    };

    ChallengePoints() = delete;

    // The points of holding a planet for `heldSeconds`: whole periods only,
    // the rate growing by one step every `metaPeriodCount` periods up to the
    // highest. NaN or a negative time, and constants that earn nothing, give
    // 0; the sum stops at the largest int, so the cost stays bounded whatever
    // the time or the constants.
    static int32_t pending(double heldSeconds, const Constants& constants);
};

} // namespace managers
