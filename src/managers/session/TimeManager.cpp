/*
 * Estimates the server's clock from the last synchronisation plus the local time passed since,
 * sends periodic timer events and formats durations as text. Local times are in milliseconds and
 * server times in seconds. init must run before update sends any ticks, and postInit supplies the
 * unit labels that secsToString appends. setServerTime stores the server time together with the
 * local time of the sync, and getServerTime works from that pair.
 */
#include "managers/session/TimeManager.h"

#include "engine/util/LocalClock.h"
#include "engine/util/MathUtils.h"
#include "managers/session/SessionServices.h"
#include "rt/app/Clock.h"
#include "rt/events/EventDispatcher.h"
#include "rt/events/TimerEvent.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace managers {

// ---- life cycle -------------------------------------------------------------------------------

void TimeManager::init() {
    // Each call makes new dispatchers, so listeners added to earlier ones get no further ticks and
    // have to be added again.
    s_SecondTimer = std::make_shared<rt::EventDispatcher>();
    s_FiveSecondTimer = std::make_shared<rt::EventDispatcher>();
    s_MinuteTimer = std::make_shared<rt::EventDispatcher>();
    // Tick times are kept modulo 2^32 milliseconds, about 49.7 days; tick relies on unsigned
    // subtraction to cope with the wrap.
    const uint32_t now = rt::num::toUint32(getTime());
    s_LastSecondTime = now;
    s_LastFiveTime = now;
    s_LastMinuteTime = now;
    s_Inited = true;
}

void TimeManager::postInit() {
    // The labels are copied once, so a change of language shows only after another call.
    SessionServices& services = SessionServices::get();
    s_LocalizedSeconds = services.localizedMessage("time_abbreviated_seconds");
    s_LocalizedMinutes = services.localizedMessage("time_abbreviated_minutes");
    s_LocalizedHours = services.localizedMessage("time_abbreviated_hours");
    s_LocalizedDays = services.localizedMessage("time_abbreviated_day");
}

void TimeManager::update() {
    if (!s_Inited)
        return;
    // One reading serves all three timers, so they judge the same moment. When several are due,
    // the second tick goes out first and the minute tick last.
    const uint32_t now = rt::num::toUint32(getTime());
    tick(s_SecondTimer, s_LastSecondTime, 1000, now);
    tick(s_FiveSecondTimer, s_LastFiveTime, 5000, now);
    tick(s_MinuteTimer, s_LastMinuteTime, 60000, now);
}

void TimeManager::restartTicks() {
    // Time before this call no longer counts towards a tick: the next second tick comes more than
    // 1000 ms from now, and the longer periods start afresh too.
    const uint32_t now = rt::num::toUint32(getTime());
    s_LastSecondTime = now;
    s_LastFiveTime = now;
    s_LastMinuteTime = now;
}

void TimeManager::tick(const std::shared_ptr<rt::EventDispatcher>& dispatcher, uint32_t& lastTime,
                       uint32_t period, uint32_t now) {
    // Unsigned subtraction stays right across the wrap: from 4294967000 to 500 it gives 796.
    const uint32_t elapsed = now - lastTime;
    // A tick needs more than the full period; at exactly 1000 ms the second timer still waits.
    if (elapsed <= period)
        return;
    // Stay on the phase of the earlier ticks: a late frame does not shift later ones.
    lastTime = now - elapsed % period;
    // One event goes out however many periods have passed: after 3400 ms the second timer fires
    // once and lastTime is set 400 ms before now. Because lastTime moves first, a listener that
    // calls update does not get the same tick again.
    rt::TimerEvent event(rt::Event::kTimer);
    dispatcher->dispatchEvent(event);
}

void TimeManager::reset() {
    s_ServerTime = 0;
    s_LocalTimeAtLastServerSync = 0;
    s_DebugPlusTime = 0;
    // Releases the dispatchers here, and clearing s_Inited below keeps update from using them
    // until init makes new ones.
    s_SecondTimer.reset();
    s_FiveSecondTimer.reset();
    s_MinuteTimer.reset();
    s_LastSecondTime = 0;
    s_LastFiveTime = 0;
    s_LastMinuteTime = 0;
    s_Inited = false;
    s_LocalizedSeconds.clear();
    s_LocalizedMinutes.clear();
    s_LocalizedHours.clear();
    s_LocalizedDays.clear();
}

// ---- server time ------------------------------------------------------------------------------

bool TimeManager::setServerTime(double seconds) {
    // A NaN or infinite time is refused and the previous sync stays in force.
    if (!std::isfinite(seconds))
        return false;
    // The developer shift applies in debug builds only, and this program has none.
    s_ServerTime = seconds;
    // Has to be taken together with s_ServerTime, since getServerTime adds the time passed since
    // this moment. A new sync also replaces any shift that addDebugTime made to s_ServerTime.
    s_LocalTimeAtLastServerSync = getTime();
    return true;
}

double TimeManager::getServerTime() {
    // Milliseconds are turned into seconds before adding: 2600 ms after a sync at 1000 the sum is
    // 1002.6, which is then rounded.
    return engine::MathUtils::round(s_ServerTime + timeSince(s_LocalTimeAtLastServerSync) / 1000);
}

double TimeManager::timeSinceSTS(double sts) {
    // A time still in the future gives 0, not a negative age.
    return std::max(getServerTime() - sts, 0.0);
}

double TimeManager::timeUntilSTS(double sts) {
    return std::max(sts - getServerTime(), 0.0);
}

bool TimeManager::inServerTimeRange(double start, double end) {
    const double now = getServerTime();
    // The start is excluded and the end included, so ranges that share a boundary do not overlap:
    // with 100 to 200, 100 is outside and 200 inside.
    return start < now && now <= end;
}

// ---- local time -------------------------------------------------------------------------------

double TimeManager::getTime() {
    return engine::LocalClock::now();
}

double TimeManager::setTimer(double milliseconds) {
    // Starts nothing; the result is a deadline on the getTime clock, to be tested with
    // timerExpired or timeUntil.
    return getTime() + milliseconds;
}

double TimeManager::setTimerInSecs(double seconds) {
    return engine::LocalClock::deadlineInSecs(seconds);
}

bool TimeManager::timerExpired(double deadline) {
    // Every comparison with NaN is false, so without this test such a deadline would never expire.
    // A deadline equal to the current time has not expired yet.
    if (std::isnan(deadline))
        return true;
    return deadline < getTime();
}

double TimeManager::timeSince(double time) {
    return engine::LocalClock::timeSince(time);
}

double TimeManager::timeUntil(double time) {
    return std::max(time - getTime(), 0.0);
}

// ---- formatting -------------------------------------------------------------------------------

std::string TimeManager::secsToString(double secs, int32_t maxUnits, uint32_t flags) {
    // Splits the duration into days, hours, minutes and seconds, with only the days unbounded:
    // 90061 gives 1, 1, 1 and 1.
    const std::array<double, 4> values = {
        std::floor(secs / 86400),
        rt::num::toInteger(std::fmod(secs / 3600, 24)),
        rt::num::toInteger(std::fmod(secs / 60, 60)),
        rt::num::toInteger(std::fmod(secs, 60)),
    };
    const std::array<const std::string*, 4> labels = {&s_LocalizedDays, &s_LocalizedHours,
                                                      &s_LocalizedMinutes, &s_LocalizedSeconds};
    constexpr std::array<uint32_t, 4> kPartFlags = {kTimeFlagDays, kTimeFlagHours, kTimeFlagMinutes,
                                                    kTimeFlagSeconds};
    constexpr size_t kSecondsPart = 3;

    std::string text;
    int32_t shownCount = 0;
    for (size_t part = 0; part < values.size(); ++part) {
        // Leading zero parts are left out, but zeros after a shown part stay: 3605 shows 01 hours,
        // 00 minutes and 05 seconds. The seconds part is always a candidate, so 0 still shows 00.
        const bool isCandidate = values[part] > 0 || part == kSecondsPart || !text.empty();
        if (!isCandidate)
            continue;
        const bool hasRoom = maxUnits == -1 || shownCount < maxUnits;
        // flags is compared as a whole with one part's flag, so it hides at most one part. A
        // hidden part uses up none of maxUnits and leaves text empty: 3605 with hours hidden shows
        // only the 05 seconds.
        if (!hasRoom || flags == kPartFlags[part])
            continue;
        text += doubleDigitFormat(rt::num::toUint32(values[part]));
        text += *labels[part];
        if (part != kSecondsPart)
            text += ' ';
        ++shownCount;
    }
    return text;
}

std::string TimeManager::convertToHHMMSS(double secs) {
    // Hours are not wrapped at a day, so 90061 gives "25:01:01". Without a full hour the hours are
    // left out, and 65 gives "01:05".
    const double hours = std::floor(secs / 3600);
    const double minutes = std::floor(std::fmod(secs, 3600) / 60);
    const double seconds = rt::num::toInteger(std::fmod(secs, 60));
    std::string text;
    if (hours != 0)
        text = doubleDigitFormat(rt::num::toUint32(hours)) + ":";
    return text + doubleDigitFormat(rt::num::toUint32(minutes)) + ":" +
           doubleDigitFormat(rt::num::toUint32(seconds));
}

std::string TimeManager::singleDigitTime(double secs) {
    // The result is cut to whole units, not rounded, so 3599 gives "59 min". At 60 seconds or
    // fewer no branch applies and the text is empty.
    if (secs > 60 && secs < 3600)
        return rt::num::toString(std::fmod(std::floor(secs / 60), 60)) + " min";
    if (secs >= 3600 && secs < 86400)
        return rt::num::toString(std::fmod(std::floor(secs / 3600), 24)) + " hrs";
    if (secs >= 86400) {
        const double days = std::floor(secs / 86400);
        // days is already a whole number here: 172799 seconds gives "1 day" and 172800 gives "2
        // days".
        return rt::num::toString(days) + (days < 2 ? " day" : " days");
    }
    return "";
}

std::string TimeManager::doubleDigitFormat(uint32_t value) {
    // Pads to at least two digits and cuts nothing off: 7 becomes "07" and 125 stays "125".
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// ---- developer time shift ---------------------------------------------------------------------

void TimeManager::addDebugTime(double seconds, bool setAbsolute) {
    if (!SessionServices::get().isDebugRuntime())
        return;
    if (setAbsolute) {
        s_DebugPlusTime = seconds;
        s_ServerTime += s_DebugPlusTime;
    } else {
        // Shifts add up: 60 and then 30 put the server time 90 seconds ahead. Changing
        // s_ServerTime itself makes the shift visible in getServerTime at once.
        s_DebugPlusTime += seconds;
        s_ServerTime += seconds;
    }
}

} // namespace managers
