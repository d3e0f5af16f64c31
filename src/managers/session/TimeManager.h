#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class EventDispatcher;
}

namespace managers {

// The client's one notion of time. Two bases, never mixed:
// - local time: milliseconds since process start, from the runtime's
//   monotonic timer (getTime);
// - server time: whole seconds on the server's clock (getServerTime), set
//   from every good server reply and extrapolated with the local timer.
// Also the three tick dispatchers (second, five seconds, minute), stepped by
// the session controller's frame update, and the formatting of durations.
class TimeManager {
public:
    static constexpr int32_t kOneHourInSeconds = 3600;
    static constexpr int32_t kTwentyHoursInSeconds = 72000;
    static constexpr int32_t kTwentyThreeHoursInSeconds = 82800;
    static constexpr int32_t kTwentyFourHoursInSeconds = 86400;
    static constexpr double MINUTE_IN_SECONDS = 60;
    static constexpr double SECOND_IN_SECONDS = 1;
    static constexpr uint32_t kSecondInMs = 1000;
    static constexpr uint32_t kTimeFlagDays = 1;
    static constexpr uint32_t kTimeFlagHours = 2;
    static constexpr uint32_t kTimeFlagMinutes = 4;
    static constexpr uint32_t kTimeFlagSeconds = 8;

    TimeManager() = delete;

    // ---- life cycle ----
    static void init();
    // Loads the unit labels of secsToString (once the texts are there).
    static void postInit();
    static bool inited() { return s_Inited; }
    // The tick pump, once per frame.
    static void update();
    // The ticks' phase from now: a tool that swaps the clock under running
    // dispatchers does not get a tick for the jump.
    static void restartTicks();
    // Back to the state at process start (tests).
    static void reset();

    // ---- server time (seconds) ----
    // A time that is not a finite number is refused (false): the last good
    // one stays, so requests never carry a timestamp of "NaN".
    static bool setServerTime(double seconds);
    // The server time now, to the nearest whole second (halves up).
    static double getServerTime();
    // Server time at the last synchronisation; 0 until the first.
    static double serverTime() { return s_ServerTime; }
    static double localTimeAtLastServerSync() { return s_LocalTimeAtLastServerSync; }
    static double debugPlusTime() { return s_DebugPlusTime; }
    static double timeSinceSTS(double sts);
    static double timeUntilSTS(double sts);
    // start < now <= end, in server time.
    static bool inServerTimeRange(double start, double end);

    // ---- local time (milliseconds) ----
    static double time() { return getTime(); }
    static double getTime();
    static double getTimeInSecs() { return getTime() / 1000; }
    // Deadlines: local time plus a length.
    static double setTimer(double milliseconds);
    static double setTimerInSecs(double seconds);
    // True for a deadline in the past, and for one that is not a number.
    static bool timerExpired(double deadline);
    static double timeSince(double time);
    static double timeUntil(double time);
    static double timeSinceInSecs(double time) { return timeSince(time) / 1000; }
    static double timeUntilInSecs(double time) { return timeUntil(time) / 1000; }
    static double toSecs(double milliseconds) { return milliseconds / 1000; }

    // ---- tick dispatchers ("timer" events; null before init) ----
    static const std::shared_ptr<rt::EventDispatcher>& secondTimer() { return s_SecondTimer; }
    static const std::shared_ptr<rt::EventDispatcher>& fiveSecondTimer() { return s_FiveSecondTimer; }
    static const std::shared_ptr<rt::EventDispatcher>& minuteTimer() { return s_MinuteTimer; }

    // ---- formatting ----
    // "01h 02m 05s": days, hours, minutes and seconds from the first non-zero
    // part; maxUnits -1 shows every part; flags equal to one part's flag hide
    // that part.
    static std::string secsToString(double secs, int32_t maxUnits = -1, uint32_t flags = 0);
    // "01:01:01", or "00:59" when the hours are 0.
    static std::string convertToHHMMSS(double secs);
    // One unit in English words ("1 min", "2 days"); "" up to 60 seconds.
    static std::string singleDigitTime(double secs);

    // ---- developer time shift (developer runtime only) ----
    static void addDebugTime(double seconds, bool setAbsolute = false);

private:
    static std::string doubleDigitFormat(uint32_t value);
    static void tick(const std::shared_ptr<rt::EventDispatcher>& dispatcher, uint32_t& lastTime,
                     uint32_t period, uint32_t now);

    static constexpr double MONTH_IN_SECONDS = 2592000;

    static inline double s_ServerTime = 0;
    static inline double s_LocalTimeAtLastServerSync = 0;
    static inline double s_DebugPlusTime = 0;
    static inline std::shared_ptr<rt::EventDispatcher> s_SecondTimer;
    static inline std::shared_ptr<rt::EventDispatcher> s_FiveSecondTimer;
    static inline std::shared_ptr<rt::EventDispatcher> s_MinuteTimer;
    static inline uint32_t s_LastSecondTime = 0;
    static inline uint32_t s_LastFiveTime = 0;
    static inline uint32_t s_LastMinuteTime = 0;
    static inline bool s_Inited = false;
    static inline std::string s_LocalizedSeconds;
    static inline std::string s_LocalizedMinutes;
    static inline std::string s_LocalizedHours;
    static inline std::string s_LocalizedDays;
};

} // namespace managers
