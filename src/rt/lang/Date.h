#pragma once

#include "rt/lang/Object.h"

namespace rt {

// The language's Date: milliseconds since 1970-01-01 UTC as a double (NaN for
// an invalid date). A time that is not finite or lies beyond ±8.64e15 ms (the
// language's range, about ±275,000 years) makes an invalid date, so that the
// calendar arithmetic always works on years it can count.
class Date : public Object {
public:
    static std::shared_ptr<Date> create(double time) { return std::make_shared<Date>(time); }
    // The clock's current wall time.
    static std::shared_ptr<Date> now();
    explicit Date(double time = 0);

    double getTime() const { return m_Time; }
    void setTime(double time);

    // UTC fields; NaN dates give NaN.
    double fullYearUTC() const;
    double monthUTC() const; // 0..11
    double dateUTC() const;  // 1..31
    double dayUTC() const;   // 0 = Sunday
    double hoursUTC() const;
    double minutesUTC() const;
    double secondsUTC() const;
    double millisecondsUTC() const;
    // Local fields in the installed time zone (TimeZone); NaN dates give NaN.
    double hours() const;
    double minutes() const;
    double seconds() const;
    // Sets the local hours, minutes and seconds (milliseconds stay), as
    // Date.setHours(h, m, s); returns the new time.
    double setHours(double hours, double minutes, double seconds);
    // Milliseconds for a UTC date (month 0..11), as Date.UTC.
    static double utc(double year, double month, double day = 1, double hours = 0, double minutes = 0,
                      double seconds = 0, double milliseconds = 0);

    std::string toString() const override;
    Value valueOf() const override { return Value(m_Time); }

private:
    double m_Time = 0;
};

} // namespace rt
