/*
 * Keeps one process-wide zone in a function-local static, created as the system zone on first use.
 * Installing swaps that slot and hands back the old zone, so a caller can put it back later.
 */
#include "rt/lang/TimeZone.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

namespace rt {

namespace {

class FixedTimeZone final : public TimeZone {
public:
    explicit FixedTimeZone(double offsetMs) : m_OffsetMs(offsetMs) {}
    double offsetMilliseconds(double) const override { return m_OffsetMs; }

private:
    double m_OffsetMs;
};

std::shared_ptr<TimeZone>& installedTimeZone() {
    static std::shared_ptr<TimeZone> s_Zone = std::make_shared<SystemTimeZone>();
    return s_Zone;
}

} // namespace

TimeZone::~TimeZone() = default;

const TimeZone& TimeZone::current() {
    return *installedTimeZone();
}

std::shared_ptr<TimeZone> TimeZone::install(std::shared_ptr<TimeZone> zone) {
    auto previous = std::move(installedTimeZone());
    // The move above emptied the slot; it must be refilled here because current() dereferences it
    // unchecked.
    installedTimeZone() = zone ? std::move(zone) : std::make_shared<SystemTimeZone>();
    return previous;
}

std::shared_ptr<TimeZone> TimeZone::fixed(double offsetHours) {
    // An offset of 5.5 hours becomes 19800000 ms; NaN or an infinity becomes UTC.
    return std::make_shared<FixedTimeZone>(std::isfinite(offsetHours) ? offsetHours * 3600000.0 : 0.0);
}

double SystemTimeZone::offsetMilliseconds(double utcTime) const {
    // Outside time_t's range (or not a number) the zone is taken as UTC.
    if (!std::isfinite(utcTime) || std::fabs(utcTime / 1000) > 1e15)
        return 0;
    // Floor keeps times before 1970 in the right second: -500 ms belongs to second -1, while a
    // plain cast would give 0.
    const auto seconds = static_cast<std::time_t>(std::floor(utcTime / 1000));
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return 0;
    return static_cast<double>(local.tm_gmtoff) * 1000.0;
}

} // namespace rt
