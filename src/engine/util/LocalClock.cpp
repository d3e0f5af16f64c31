/*
 * Reads the runtime's millisecond timer; elapsed times and deadlines both go through now(), so
 * they share one time base.
 */
#include "engine/util/LocalClock.h"

#include "rt/app/Clock.h"
#include "rt/lang/Num.h"

#include <algorithm>

namespace engine {

double LocalClock::now() {
    return rt::getTimer();
}

double LocalClock::timeSince(double time) {
    return std::max(now() - time, 0.0);
}

double LocalClock::deadlineInSecs(double seconds) {
    // The fraction is dropped: 1.2345 seconds adds 1234.
    return now() + rt::num::toInt32(seconds * 1000);
}

} // namespace engine
