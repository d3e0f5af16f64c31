// Local fields of dates under an installed time zone, and the local midnight
// that setHours(0, 0, 0) finds.

#include "rt/lang/TimeZone.h"
#include "rt/lang/Date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class TimeZoneTest : public ::testing::Test {
protected:
    // The installed zone is shared by the whole process, so without this a fixed offset would leak
    // into later tests.
    void TearDown() override { rt::TimeZone::install(nullptr); }
};

// 2020-01-01T23:30:00Z.
constexpr double kTimeZoneTestLate = 1577921400000.0;

TEST_F(TimeZoneTest, LocalHoursAndMidnightFollowTheInstalledZone) {
    struct Case {
        double offsetHours;
        double hours;
        double midnight;
    };
    // The zone decides which day's midnight is found. 23:30Z plus 10 hours is 09:30 on 2 January,
    // whose midnight lies 14 hours after 00:00Z on the 1st. Minus 5 hours gives 18:30 on the 1st.
    const Case cases[] = {
        {0, 23, 1577836800000.0},  // 2020-01-01T00:00Z
        {10, 9, 1577887200000.0},  // 2020-01-02T00:00+10 = 2020-01-01T14:00Z
        {-5, 18, 1577854800000.0}, // 2020-01-01T00:00-05 = 05:00Z
    };
    for (const auto& c : cases) {
        rt::TimeZone::install(rt::TimeZone::fixed(c.offsetHours));
        rt::Date date(kTimeZoneTestLate);
        EXPECT_EQ(date.hours(), c.hours) << c.offsetHours;
        EXPECT_EQ(date.minutes(), 30) << c.offsetHours;
        EXPECT_EQ(date.setHours(0, 0, 0), c.midnight) << c.offsetHours;
        // setHours changes the date itself besides returning the new time.
        EXPECT_EQ(date.hours(), 0) << c.offsetHours;
    }
}

TEST_F(TimeZoneTest, AnInvalidDateStaysInvalidAndNullRestoresTheSystemZone) {
    rt::TimeZone::install(rt::TimeZone::fixed(3));
    rt::Date invalid(NAN);
    EXPECT_TRUE(std::isnan(invalid.setHours(0, 0, 0)));
    EXPECT_TRUE(std::isnan(invalid.hours()));
    // install hands back the zone it replaces, here three hours or 10800000 ms.
    const auto fixed = rt::TimeZone::install(nullptr);
    EXPECT_EQ(fixed->offsetMilliseconds(0), 3 * 3600000.0);
    EXPECT_NE(dynamic_cast<const rt::SystemTimeZone*>(&rt::TimeZone::current()), nullptr);
}

} // namespace
