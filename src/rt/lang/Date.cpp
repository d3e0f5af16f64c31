/*
 * Turns a millisecond count into calendar fields and back, with whole days since the epoch as the
 * meeting point. Reading a date field goes from the time to a day number, then to the year, the
 * month and the day of the month. Building a time runs the other way, through makeDay and
 * timeClip. The constructor and setTime keep the stored time either NaN or in range, so the field
 * methods test for NaN alone.
 */
#include "rt/lang/Date.h"

#include "rt/app/Clock.h"
#include "rt/lang/Num.h"
#include "rt/lang/TimeZone.h"

#include <cmath>
#include <cstdio>

namespace rt {

// The language's date arithmetic on a proleptic Gregorian calendar, in
// milliseconds, exactly as ECMAScript defines it. The client works in UTC;
// only the local fields below ask the installed time zone.
namespace {
constexpr double kMsPerDay = 86400000.0;

double day(double time) {
    return std::floor(time / kMsPerDay);
}
// fmod takes the sign of its left operand, so a time before 1970 needs a day added to agree with
// the floor in day(): -1 ms is day -1 with 86399999 ms elapsed.
double timeWithinDay(double time) {
    double rest = std::fmod(time, kMsPerDay);
    return rest < 0 ? rest + kMsPerDay : rest;
}
double daysInYear(double year) {
    if (std::fmod(year, 4) != 0)
        return 365;
    if (std::fmod(year, 100) != 0)
        return 366;
    if (std::fmod(year, 400) != 0)
        return 365;
    return 366;
}
// Days from the epoch to 1 January, with the leap days passed added: 1973 gives 365 * 3 + 1 =
// 1096. Years before 1970 give negative counts.
double dayFromYear(double year) {
    return 365 * (year - 1970) + std::floor((year - 1969) / 4) - std::floor((year - 1901) / 100) +
           std::floor((year - 1601) / 400);
}
double timeFromYear(double year) {
    return kMsPerDay * dayFromYear(year);
}
double yearFromTime(double time) {
    // The mean year length gives only an estimate, which the loops settle. Day 365 yields 0.9993,
    // hence 1970, and the second loop moves on to 1971.
    double year = std::floor(time / (kMsPerDay * 365.2425)) + 1970;
    while (timeFromYear(year) > time)
        year -= 1;
    while (timeFromYear(year + 1) <= time)
        year += 1;
    return year;
}
bool inLeapYear(double time) {
    return daysInYear(yearFromTime(time)) == 366;
}
double dayWithinYear(double time) {
    return day(time) - dayFromYear(yearFromTime(time));
}
// Cumulative days before each month in a common year.
constexpr int kMonthStart[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

double monthFromTime(double time) {
    double dayInYear = dayWithinYear(time);
    int leap = inLeapYear(time) ? 1 : 0;
    for (int month = 0; month < 12; ++month) {
        // The leap day lengthens February, so month ends shift from month 1 on, while dateFromTime
        // shifts month starts only from month 2. Day 59 of a leap year is below 59 + 1, hence
        // February, and its date is 59 - 31 + 1 = 29.
        int end = kMonthStart[month + 1] + (month >= 1 ? leap : 0);
        if (dayInYear < end)
            return month;
    }
    return 11;
}
double dateFromTime(double time) {
    double dayInYear = dayWithinYear(time);
    int month = static_cast<int>(monthFromTime(time));
    int leap = inLeapYear(time) && month >= 2 ? 1 : 0;
    return dayInYear - kMonthStart[month] - leap + 1;
}
double makeDay(double year, double month, double date) {
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date))
        return NAN;
    year = num::toInteger(year);
    month = num::toInteger(month);
    date = num::toInteger(date);
    // Months outside 0..11 carry into the year: 14 becomes March of the next year, -1 December of
    // the one before.
    double wholeYear = year + std::floor(month / 12);
    double monthInYear = std::fmod(month, 12);
    if (monthInYear < 0)
        monthInYear += 12;
    if (std::fabs(wholeYear) > 400000)
        return NAN;
    int leap = daysInYear(wholeYear) == 366 && monthInYear >= 2 ? 1 : 0;
    double dayNumber = dayFromYear(wholeYear) + kMonthStart[static_cast<int>(monthInYear)] + leap;
    // The date may leave its month too: 0 gives the last day of the month before.
    return dayNumber + date - 1;
}
// The largest distance from the epoch that a date may have, in milliseconds.
constexpr double kMaxTime = 8.64e15;

bool isInRange(double time) {
    return std::isfinite(time) && std::fabs(time) <= kMaxTime;
}
double timeClip(double time) {
    if (!isInRange(time))
        return NAN;
    // Adding 0.0 turns the -0 left by truncating -0.5 into plain 0.
    return num::toInteger(time) + 0.0;
}
} // namespace

Date::Date(double time) : m_Time(isInRange(time) ? time : NAN) {}

void Date::setTime(double time) {
    m_Time = isInRange(time) ? time : NAN;
}

std::shared_ptr<Date> Date::now() {
    return create(clock().wallTime());
}

double Date::fullYearUTC() const {
    return std::isnan(m_Time) ? NAN : yearFromTime(m_Time);
}
double Date::monthUTC() const {
    return std::isnan(m_Time) ? NAN : monthFromTime(m_Time);
}
double Date::dateUTC() const {
    return std::isnan(m_Time) ? NAN : dateFromTime(m_Time);
}
double Date::dayUTC() const {
    if (std::isnan(m_Time))
        return NAN;
    // Day 0 was a Thursday, hence the 4. Day -5 gives -1, which becomes 6, a Saturday.
    double weekDay = std::fmod(day(m_Time) + 4, 7);
    return weekDay < 0 ? weekDay + 7 : weekDay;
}
double Date::hoursUTC() const {
    return std::isnan(m_Time) ? NAN : std::floor(timeWithinDay(m_Time) / 3600000.0);
}
double Date::minutesUTC() const {
    return std::isnan(m_Time) ? NAN : std::fmod(std::floor(timeWithinDay(m_Time) / 60000.0), 60);
}
double Date::secondsUTC() const {
    return std::isnan(m_Time) ? NAN : std::fmod(std::floor(timeWithinDay(m_Time) / 1000.0), 60);
}
double Date::millisecondsUTC() const {
    return std::isnan(m_Time) ? NAN : std::fmod(timeWithinDay(m_Time), 1000);
}

namespace {
double dateLocalTime(double time) {
    return time + TimeZone::current().offsetMilliseconds(time);
}
} // namespace

double Date::hours() const {
    return std::isnan(m_Time) ? NAN : std::floor(timeWithinDay(dateLocalTime(m_Time)) / 3600000.0);
}
double Date::minutes() const {
    return std::isnan(m_Time) ? NAN
                              : std::fmod(std::floor(timeWithinDay(dateLocalTime(m_Time)) / 60000.0), 60);
}
double Date::seconds() const {
    return std::isnan(m_Time) ? NAN
                              : std::fmod(std::floor(timeWithinDay(dateLocalTime(m_Time)) / 1000.0), 60);
}

double Date::setHours(double hours, double minutes, double seconds) {
    if (std::isnan(m_Time))
        return NAN;
    const double local = dateLocalTime(m_Time);
    // Arguments past their usual range carry into other days, so 25 hours is 1 o'clock on the
    // next. A NaN argument makes the date invalid.
    const double withinDay =
        hours * 3600000.0 + minutes * 60000.0 + seconds * 1000.0 + std::fmod(timeWithinDay(local), 1000);
    const double newLocal = day(local) * kMsPerDay + withinDay;
    // Back to UTC with the offset that holds at the new moment (a change of
    // daylight saving between the two is taken into account once).
    const auto& zone = TimeZone::current();
    // The old offset serves only to find roughly where the new moment lies. With noon wanted, an
    // old offset of +1 h and a new one of +2 h, the guess is 11:00 UTC and the result 10:00 UTC.
    const double guess = newLocal - zone.offsetMilliseconds(m_Time);
    setTime(timeClip(newLocal - zone.offsetMilliseconds(guess)));
    return m_Time;
}

double Date::utc(double year, double month, double day, double hours, double minutes, double seconds,
                 double milliseconds) {
    // toInteger turns NaN into 0, so without this test a NaN year would pass as 1900.
    if (!std::isnan(year)) {
        double wholeYear = num::toInteger(year);
        if (wholeYear >= 0 && wholeYear <= 99)
            year = 1900 + wholeYear;
    }
    double dayNumber = makeDay(year, month, day);
    double time = hours * 3600000.0 + minutes * 60000.0 + seconds * 1000.0 + milliseconds;
    return timeClip(dayNumber * kMsPerDay + time);
}

std::string Date::toString() const {
    // Must come first: toInt32 turns NaN into 0, so an invalid date would print as a Sunday in
    // January.
    if (std::isnan(m_Time))
        return "Invalid Date";
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[96];
    std::snprintf(text, sizeof text, "%s %s %d %02d:%02d:%02d GMT+0000 %d",
                  kDays[num::toInt32(dayUTC())], kMonths[num::toInt32(monthUTC())], num::toInt32(dateUTC()),
                  num::toInt32(hoursUTC()), num::toInt32(minutesUTC()), num::toInt32(secondsUTC()),
                  num::toInt32(fullYearUTC()));
    return text;
}

} // namespace rt
