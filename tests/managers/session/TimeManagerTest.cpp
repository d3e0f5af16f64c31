/*
 * Moves a hand-set clock and checks what TimeManager makes of it: the server time carried forward
 * from the last sync, local deadlines, the second and minute ticks, and the duration texts. Local
 * times are in milliseconds and server times in seconds. Time passes only when a test moves the
 * clock, and the tick tests call TimeManager::update after each move to let due ticks fire.
 */
#include "managers/session/TimeManager.h"

#include "managers/ManagerTestSupport.h"

#include "rt/events/EventDispatcher.h"
#include "rt/lang/Num.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using managers::TimeManager;

class TimeManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        services->texts = {{"time_abbreviated_seconds", "s"},
                           {"time_abbreviated_minutes", "m"},
                           {"time_abbreviated_hours", "h"},
                           {"time_abbreviated_day", "d"}};
        TimeManager::postInit();
    }
};

TEST_F(TimeManagerTest, ServerTimeAdvancesWithTheLocalClockAndRoundsHalvesUp) {
    EXPECT_EQ(TimeManager::serverTime(), 0);
    clock->advance(1000);
    TimeManager::setServerTime(1000);
    EXPECT_EQ(TimeManager::localTimeAtLastServerSync(), 1000);
    // 1000 s plus 499 ms still rounds down to 1000; one more millisecond gives 1000.5, which
    // becomes 1001.
    clock->advance(499);
    EXPECT_EQ(TimeManager::getServerTime(), 1000);
    clock->advance(1);
    EXPECT_EQ(TimeManager::getServerTime(), 1001);
    EXPECT_EQ(TimeManager::timeSinceSTS(990), 11);
    EXPECT_EQ(TimeManager::timeUntilSTS(990), 0);
    EXPECT_TRUE(TimeManager::inServerTimeRange(1000, 1001));
    EXPECT_FALSE(TimeManager::inServerTimeRange(1001, 2000));
}

TEST_F(TimeManagerTest, LocalTimersAndDeadlines) {
    clock->setTime(5000);
    const double deadline = TimeManager::setTimerInSecs(1.5);
    EXPECT_EQ(deadline, 6500);
    EXPECT_FALSE(TimeManager::timerExpired(deadline));
    clock->advance(1501);
    EXPECT_TRUE(TimeManager::timerExpired(deadline));
    // A deadline that is not a number counts as expired, so it can't hold anything up for ever.
    EXPECT_TRUE(TimeManager::timerExpired(rt::num::kNaN));
    EXPECT_EQ(TimeManager::timeSince(6000), 501);
    EXPECT_EQ(TimeManager::timeUntil(6000), 0);
}

TEST_F(TimeManagerTest, TicksKeepTheirPhase) {
    TimeManager::init();
    int seconds = 0;
    int minutes = 0;
    TimeManager::secondTimer()->addEventListener("timer", [&seconds](rt::Event&) { ++seconds; });
    TimeManager::minuteTimer()->addEventListener("timer", [&minutes](rt::Event&) { ++minutes; });
    // A tick needs its due time to be passed: exactly 1000 is too early, 1300 is late enough.
    clock->advance(1000);
    TimeManager::update();
    EXPECT_EQ(seconds, 0);
    clock->advance(300);
    TimeManager::update();
    EXPECT_EQ(seconds, 1);
    // Next due at 2000 (not 2300); a long pause ticks once.
    clock->advance(701);
    TimeManager::update();
    EXPECT_EQ(seconds, 2);
    // From 2001 to 92001 ninety second marks go by but give one tick; the minute mark at 60000
    // gives its first.
    clock->advance(90000);
    TimeManager::update();
    EXPECT_EQ(seconds, 3);
    EXPECT_EQ(minutes, 1);
}

// A clock set back under running dispatchers (a tool's) ticks from the new time on, not at once.
TEST_F(TimeManagerTest, RestartedTicksCountFromTheNewClock) {
    clock->setTime(900000);
    TimeManager::init();
    int seconds = 0;
    TimeManager::secondTimer()->addEventListener("timer", [&seconds](rt::Event&) { ++seconds; });
    clock->setTime(10000);
    // The next tick is now due after 10000 + 1000: none at 11000, one at 11001.
    TimeManager::restartTicks();
    TimeManager::update();
    EXPECT_EQ(seconds, 0);
    clock->advance(1000);
    TimeManager::update();
    EXPECT_EQ(seconds, 0);
    clock->advance(1);
    TimeManager::update();
    EXPECT_EQ(seconds, 1);
}

TEST_F(TimeManagerTest, DurationTexts) {
    struct Case {
        double secs;
        int32_t maxUnits;
        uint32_t flags;
        std::string text;
    };
    // 3725 s is 1 h, 2 min and 5 s. A limit of -1 means no limit, and kTimeFlagSeconds leaves the
    // seconds out. Leading zero units are dropped but zeros after the first shown unit stay, as
    // with 86400; 0 still gives a text. A cut after the hours or minutes keeps the trailing space.
    const std::vector<Case> cases = {
        {3725, -1, 0, "01h 02m 05s"},
        {3725, 1, 0, "01h "},
        {3725, -1, TimeManager::kTimeFlagSeconds, "01h 02m "},
        {0, -1, 0, "00s"},
        {86400, -1, 0, "01d 00h 00m 00s"},
        {59, -1, 0, "59s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeManager::secsToString(c.secs, c.maxUnits, c.flags), c.text) << c.secs;
}

TEST_F(TimeManagerTest, ClockAndSingleUnitTexts) {
    EXPECT_EQ(TimeManager::convertToHHMMSS(59), "00:59");
    EXPECT_EQ(TimeManager::convertToHHMMSS(3661), "01:01:01");
    // Sixty seconds exactly still gives an empty text; 61 gives one.
    EXPECT_EQ(TimeManager::singleDigitTime(60), "");
    EXPECT_EQ(TimeManager::singleDigitTime(61), "1 min");
    EXPECT_EQ(TimeManager::singleDigitTime(7200), "2 hrs");
    EXPECT_EQ(TimeManager::singleDigitTime(86400), "1 day");
    EXPECT_EQ(TimeManager::singleDigitTime(172800), "2 days");
    EXPECT_EQ(TimeManager::singleDigitTime(rt::num::kNaN), "");
}

TEST_F(TimeManagerTest, DebugTimeShiftNeedsTheDeveloperRuntime) {
    TimeManager::setServerTime(100);
    TimeManager::addDebugTime(50);
    EXPECT_EQ(TimeManager::serverTime(), 100);
    services->setDebugRuntime();
    TimeManager::addDebugTime(50);
    TimeManager::addDebugTime(10, true);
    // The first shift was ignored; 100 + 50 + 10 = 160 counts the two made afterwards, and
    // debugPlusTime() holds just the one passed with true.
    EXPECT_EQ(TimeManager::debugPlusTime(), 10);
    EXPECT_EQ(TimeManager::serverTime(), 160);
}

} // namespace
