#pragma once

#include <memory>

namespace rt {

// The device's time zone: how far local time is ahead of UTC at a moment.
// Dates are UTC everywhere else; only local-day arithmetic (a promotion
// scheduled from the local midnight) asks this. The system zone answers by
// default; tests install a fixed one.
class TimeZone {
public:
    virtual ~TimeZone();

    // Milliseconds to add to a UTC time (ms since 1970) to get local time.
    virtual double offsetMilliseconds(double utcTime) const = 0;

    // The installed zone (the system's until one is set).
    static const TimeZone& current();
    // Installs a zone (null restores the system zone); returns the one replaced.
    static std::shared_ptr<TimeZone> install(std::shared_ptr<TimeZone> zone);
    // A zone with a constant offset and no daylight saving.
    static std::shared_ptr<TimeZone> fixed(double offsetHours);
};

// The C library's local time (TZ and /etc/localtime).
class SystemTimeZone final : public TimeZone {
public:
    double offsetMilliseconds(double utcTime) const override;
};

} // namespace rt
