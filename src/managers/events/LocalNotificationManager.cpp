/*
 * Turns game events and building jobs into device notifications. init() decides whether the device
 * can be used and loads the definitions, and onGameLoadComplete() then attaches the listeners and
 * does the first scheduling. The shield, fuel, tournament, reminder and job paths each pick
 * definitions by trigger type, localise their texts and end in notify(), which converts the time
 * and calls the extension. The enabled flag, set only by init(), gates both notify() and
 * cancelNotify(), so callers need no check of their own. Job definitions must also pass their
 * grouped conditions.
 */
#include "managers/events/LocalNotificationManager.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/DefsCatalogue.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/playfield/Playfield.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/LocalNotificationServices.h"
#include "managers/events/vo/NotificationConditionVO.h"
#include "managers/events/vo/NotificationTagVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/platform/LocalNotificationExtension.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace managers {

namespace {

using vo::NotificationConditionVO;
using vo::NotificationTagVO;

constexpr std::string_view kLocalNotificationLog = "LocalNotificationManager";
constexpr std::string_view kLocalNotificationAddShieldTime = "kEventAddShieldTime";
constexpr std::string_view kLocalNotificationFuelChange = "EventFuelChange";
constexpr int32_t kLocalNotificationJobBreed = 1;
constexpr int32_t kLocalNotificationJobIncubate = 2;
constexpr int32_t kLocalNotificationJobFuse = 7;

// Whole seconds of a fire time that may lie outside int (data, saved shields).
int32_t localNotificationInt(double value) {
    // NaN and infinities become 0, because clamp cannot order NaN and casting an out-of-range
    // double to int is undefined. Finite values lose their fraction and stop at the int limits:
    // 12.9 gives 12, and 3000000000 gives 2147483647.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value),
                                           static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

std::shared_ptr<gpu2d::events::EventDispatcher> localNotificationPlayerDispatcher() {
    EventPlayer* player = EventPlayer::current();
    return player ? player->eventDispatcher() : nullptr;
}

// The subject of a condition: a monster definition and its level.
struct LocalNotificationSubject {
    std::shared_ptr<engine::MonsterTag> tag;
    int32_t level = 0;
};

std::optional<LocalNotificationSubject> localNotificationPet(int32_t index) {
    EventPlayer* player = EventPlayer::current();
    const auto pet = player ? player->getPetByPetIndex(index) : nullptr;
    // A returned subject therefore has a non-null tag, which evaluateNotificationCondition
    // dereferences without checking.
    if (!pet || !pet->tag())
        return std::nullopt;
    return LocalNotificationSubject{pet->tag(), pet->level()};
}

std::optional<LocalNotificationSubject>
localNotificationSubject(const NotificationConditionVO& condition,
                         const game::tracked::BuildingAppointmentDataVO& appointment) {
    switch (condition.m_LhsSource) {
    case NotificationConditionVO::kLhsValueTypePetOne:
        return localNotificationPet(appointment.getParentOnePetIndex());
    case NotificationConditionVO::kLhsValueTypePetTwo:
        return localNotificationPet(appointment.getParentTwoPetIndex());
    // What the job yields depends on its type: breeding and incubating describe the egg's monster
    // at level 1, fusing describes the base pet at its present level. Other types have no result,
    // so a condition on it fails.
    case NotificationConditionVO::kLhsValueTypeResult: {
        const int32_t type = appointment.getType();
        if (type == kLocalNotificationJobBreed || type == kLocalNotificationJobIncubate) {
            const auto& egg = appointment.getEggData();
            const auto tag = egg ? MonsterManager::getTagById(egg->getMonsterId()) : nullptr;
            if (!tag)
                return std::nullopt;
            return LocalNotificationSubject{tag, 1};
        }
        if (type == kLocalNotificationJobFuse)
            return localNotificationPet(appointment.getBasePetIndex());
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::shared_ptr<engine::Tile>
localNotificationTile(const game::tracked::BuildingAppointmentDataVO* appointment) {
    // A tile luid of zero or less counts as no tile, and the playfield is not asked.
    if (!appointment || appointment->getTileLuid() <= 0)
        return nullptr;
    const auto playfield = engine::Playfield::getInstance();
    return playfield ? playfield->getTileByLuid(appointment->getTileLuid()) : nullptr;
}

} // namespace

LocalNotificationManager::State& LocalNotificationManager::state() {
    static State s_State;
    return s_State;
}

void LocalNotificationManager::registerClassAliases() {
    RegisterClassAliases::registerRowsOf("LocalNotificationManager");
}

void LocalNotificationManager::init() {
    State& s = state();
    rt::LocalNotificationExtension& extension = rt::LocalNotificationExtension::shared();
    // The extension is created and listened to only off the desktop and where it is supported.
    // m_Enabled is set after that set-up, and later calls rely on it before touching the
    // extension.
    if (game::Globals::s_DeviceType != game::Globals::kDeviceTypePc && extension.isSupported()) {
        extension.create();
        extension.setApplicationBadgeNumber(0);
        // On a new app version, notifications left pending are dropped before anything new is
        // scheduled.
        if (game::Globals::s_NewAppVersion)
            extension.cancelAll();
        extension.addEventListener(rt::NotificationEvent::kNotificationAction, &onNotificationActionEvent);
        s.m_Enabled = true;
    }
    // Runs even when notifications are disabled, so the definitions can still be read and
    // evaluated.
    loadLocal();
    s.m_Inited = true;
}

void LocalNotificationManager::loadLocal() {
    State& s = state();
    // Cleared before the data is checked, so a reload without data leaves an empty list and not
    // the previous definitions.
    s.s_NotificationTags.clear();
    const rt::Value value = GlobalDataManager::getData(kDataKey);
    if (value.isNullish()) {
        rt::Log::info(kLocalNotificationLog, "no " + std::string(kDataKey) + " in the data");
        return;
    }
    for (const TagPtr& tag :
         engine::DefsList<NotificationTagVO>::of(value, kDataKey, kLocalNotificationLog)) {
        // Null entries are dropped here because the scheduling loops dereference each tag
        // unchecked.
        if (tag)
            s.s_NotificationTags.push_back(tag);
    }
}

bool LocalNotificationManager::inited() {
    return state().m_Inited;
}

bool LocalNotificationManager::isEnabled() {
    return state().m_Enabled;
}

const std::vector<LocalNotificationManager::TagPtr>& LocalNotificationManager::notificationTags() {
    return state().s_NotificationTags;
}

void LocalNotificationManager::reset() {
    // Clears the flags, the definitions and the held job; it does not call the extension or any
    // dispatcher.
    state() = State();
}

void LocalNotificationManager::onGameLoadComplete() {
    if (const auto dispatcher = localNotificationPlayerDispatcher()) {
        // Once per player, however often the game loads.
        dispatcher->removeEventListener(kLocalNotificationAddShieldTime, &onAddShieldEvent);
        dispatcher->removeEventListener(kLocalNotificationFuelChange, &onFuelChangeEvent);
        dispatcher->addEventListener(kLocalNotificationAddShieldTime, &onAddShieldEvent);
        dispatcher->addEventListener(kLocalNotificationFuelChange, &onFuelChangeEvent);
    }
    // Called directly so that a shield already running is scheduled without waiting for the next
    // shield event.
    onAddShield();
    // Nothing else schedules the reminder and the jobs' notifications.
    rescheduleAppointments();
}

void LocalNotificationManager::notify(std::string_view code, std::string_view title,
                                      std::string_view tickerText, std::string_view body, double fireTime) {
    const double now = TimeManager::getServerTime();
    if (!isEnabled())
        return;
    rt::Notification notification;
    notification.title = std::string(title);
    notification.tickerText = std::string(tickerText);
    notification.body = std::string(body);
    // Only the distance between the two server times matters, so a device clock that differs from
    // the server's does no harm. With server time 1000, fire time 1600 and a device clock of
    // 5000000 ms, the date is 5000000 + 600 * 1000 = 5600000 ms.
    notification.fireDate = LocalNotificationServices::get().deviceTimeMs() + (fireTime - now) * 1000;
    notification.actionLabel = "OK";
    notification.cancelOnSelect = true;
    notification.iconType = "info";
    notification.numberAnnotation = 1;
    notification.ongoing = false;
    notification.playSound = false;
    notification.repeatAlertUntilAcknowledged = false;
    notification.vibrate = false;
    rt::LocalNotificationExtension::shared().notifyUser(code, notification);
}

void LocalNotificationManager::cancelNotify(std::string_view code) {
    if (isEnabled())
        rt::LocalNotificationExtension::shared().cancel(code);
}

void LocalNotificationManager::scheduleKind(uint32_t kind, std::string_view code, double fireTime) {
    // Cancelling outside the loop clears the old notification even when no definition has this
    // kind.
    cancelNotify(code);
    for (const TagPtr& tag : state().s_NotificationTags) {
        if (tag->m_TriggerType != kind)
            continue;
        notify(code, LocalizationManager::msg(tag->m_Title), LocalizationManager::msg(tag->m_TickerText),
               LocalizationManager::msg(tag->m_Body), fireTime);
    }
}

void LocalNotificationManager::onAddShieldEvent(gpu2d::events::Event&) {
    onAddShield();
}

void LocalNotificationManager::onAddShield() {
    LocalNotificationServices& services = LocalNotificationServices::get();
    // Without a player the function leaves before the cancel, so what was scheduled stays as it
    // is.
    if (!services.hasPlayer())
        return;
    const int32_t end = services.getShieldEndTime();
    // Widened to 64 bits so that the subtraction cannot overflow int. A shield already over gives
    // a negative value, which fails both tests below.
    const int64_t left = static_cast<int64_t>(end) - localNotificationInt(TimeManager::getServerTime());
    // Both shield notices share this code, so one cancel covers them. It also runs when too little
    // time is left to schedule either.
    cancelNotify(kShieldEndString);
    // Iterating over a copy keeps the loops valid even if the stored list changes during the
    // calls.
    const std::vector<TagPtr> tags = state().s_NotificationTags;
    // The early notice fires 30 minutes before the end but needs more than 45 minutes left, so it
    // is always over 15 minutes away. With 60 minutes left (3600 s) both notices are scheduled,
    // with 40 (2400 s) only the one at the end, and with 20 (1200 s) neither.
    if (left > kShieldPendingThresholdMinutes * 60) {
        for (const TagPtr& tag : tags) {
            if (tag->m_TriggerType == NotificationTagVO::kTypeShieldEndingSoon)
                notify(kShieldEndString, LocalizationManager::msg(tag->m_Title),
                       LocalizationManager::msg(tag->m_TickerText), LocalizationManager::msg(tag->m_Body),
                       static_cast<double>(end) - kShieldPendingMinutes * 60);
        }
    }
    if (left > kShieldPendingMinutes * 60) {
        for (const TagPtr& tag : tags) {
            if (tag->m_TriggerType == NotificationTagVO::kTypeShieldEnded)
                notify(kShieldEndString, LocalizationManager::msg(tag->m_Title),
                       LocalizationManager::msg(tag->m_TickerText), LocalizationManager::msg(tag->m_Body),
                       end);
        }
    }
}

int32_t LocalNotificationManager::getFuelNotificationSeconds() {
    const int32_t level = LocalNotificationServices::get().getSpaceshipLevel();
    // The macro value is in minutes and is looked up for the spaceship's level; 5 becomes 300
    // seconds. The multiplication happens before truncation, so a fraction of a minute still
    // counts.
    return localNotificationInt(game::Macro::getVal(kFuelFullNotificationMinutes, level, 0) * 60);
}

void LocalNotificationManager::onFuelChangeEvent(gpu2d::events::Event& event) {
    LocalNotificationServices& services = LocalNotificationServices::get();
    if (!services.hasPlayer())
        return;
    const auto* custom = dynamic_cast<const game::CustomEvent*>(&event);
    // The event carries the current fuel in its id. An event of another type is read as an empty
    // tank.
    const int32_t fuel = custom ? custom->id : 0;
    const double rate = services.getFuelReplenishRatePerSecond();
    // A tank that does not refill is never full: no time to name.
    if (!(rate > 0)) {
        // The negated test also catches a NaN rate, which would slip past rate <= 0. Cancelling
        // removes a notification scheduled while the tank was still refilling.
        cancelNotify(kFuelFullString);
        return;
    }
    // Missing fuel divided by the refill rate: a tank of 1000 holding 400 at 0.5 per second needs
    // 600 / 0.5 = 1200 seconds.
    const int32_t seconds = localNotificationInt((std::trunc(services.getMaxFuel()) - fuel) / rate);
    // Added up as double and clamped once at the end, so the sum cannot overflow int. With 1200
    // seconds to go, server time 10000 and a delay of 300, it fires at 11500.
    const int32_t fireTime = localNotificationInt(
        static_cast<double>(seconds) + TimeManager::getServerTime() + getFuelNotificationSeconds());
    scheduleKind(NotificationTagVO::kTypeFuelFull, kFuelFullString, fireTime);
}

void LocalNotificationManager::onTournamentRegisterStart(int32_t startTime) {
    if (!LocalNotificationServices::get().hasPlayer())
        return;
    // The start time is passed on unchanged, so it must be in server seconds like the other fire
    // times.
    scheduleKind(NotificationTagVO::kTypeTournamentStart, kTournamentStartString, startTime);
}

void LocalNotificationManager::onTournamentRegisterCancel() {
    // Needs no player, unlike the registration, so a pending notice can be withdrawn even after
    // the player is gone.
    cancelNotify(kTournamentStartString);
}

void LocalNotificationManager::rescheduleAppointments() {
    if (!isEnabled())
        return;
    State& s = state();
    // scheduleKind cancels the earlier reminder, so each call moves it to 86400 seconds from now.
    // It therefore fires only after a full day without another call.
    if (LocalNotificationServices::get().hasPlayer())
        scheduleKind(NotificationTagVO::kTypeLoginLapse, kLoginLapseString,
                     localNotificationInt(TimeManager::getServerTime() + kLoginNotifySeconds));
    const std::vector<TagPtr> tags = s.s_NotificationTags;
    for (const TagPtr& tag : tags) {
        if (tag->m_TriggerType != NotificationTagVO::kTypeBuildingAppointment)
            continue;
        // The job type doubles as the notification code, so type 7 is scheduled and cancelled
        // under "7".
        const std::string code = std::to_string(tag->m_AppointmentType);
        // Done before the jobs are fetched, so a type with no jobs left also loses its old
        // notification.
        cancelNotify(code);
        const auto jobs = LocalNotificationServices::get().getAppointmentsByType(tag->m_AppointmentType);
        if (!jobs)
            continue;
        for (const JobPtr& job : *jobs) {
            // A finish time equal to the largest double is treated as having no time to announce,
            // so the job is skipped before its conditions are evaluated.
            if (!job || job->getFinishTime() == std::numeric_limits<double>::max() ||
                !evaluateNotificationTag(*tag, *job))
                continue;
            s.m_BuildingAppointmentDataVO = job;
            // The texts receive their variables as options.objects, an array with one object. For
            // a tile whose building has upgrade 1, that object's level is "3".
            auto formatting = rt::Object::create();
            formatting->set("level", levelOf(job.get()));
            formatting->set("pet", petOf(job.get()));
            formatting->set("building", buildingOf(job.get()));
            auto objects = rt::Array::create();
            objects->push(rt::Value(formatting));
            auto options = rt::Object::create();
            options->set("objects", rt::Value(objects));
            const rt::Value locOptions(options);
            notify(code, LocalizationManager::msg(tag->m_Title, locOptions),
                   LocalizationManager::msg(tag->m_TickerText, locOptions),
                   LocalizationManager::msg(tag->m_Body, locOptions), job->getFinishTime());
        }
    }
    s.m_BuildingAppointmentDataVO = nullptr;
}

bool LocalNotificationManager::evaluateNotificationTag(
    const NotificationTagVO& tag, const game::tracked::BuildingAppointmentDataVO& appointment) {
    // The type is widened to 64 bits before comparing, so differing integer types cannot make
    // unequal values match.
    if (tag.m_TriggerType != NotificationTagVO::kTypeBuildingAppointment ||
        static_cast<int64_t>(tag.m_AppointmentType) != appointment.getType())
        return false;
    // A definition without conditions applies to every job of its type.
    if (!tag.m_Conditions || tag.m_Conditions->items().empty())
        return true;
    const auto& items = tag.m_Conditions->items();
    // Conditions in a group must all hold, and one holding group is enough. With group indexes 0,
    // 0, 1 and results true, false, true, group 0 fails, group 1 holds and the tag matches. Only
    // neighbours form a group, so indexes 0, 1, 0 make three groups; definitions must keep a
    // group's conditions together.
    size_t index = 0;
    while (index < items.size()) {
        const auto first = items[index].as<NotificationConditionVO>();
        // An entry that is not a condition counts as group 0 and makes the group it falls in fail.
        const int32_t group = first ? first->m_GroupIndex : 0;
        bool holds = true;
        // A group ends where the index changes; its first failure decides it.
        for (; index < items.size(); ++index) {
            const auto condition = items[index].as<NotificationConditionVO>();
            if ((condition ? condition->m_GroupIndex : 0) != group)
                break;
            // After a failure the rest of the group is no longer evaluated, but index still
            // advances, so the outer loop resumes at the start of the next group.
            if (holds && !(condition && evaluateNotificationCondition(*condition, appointment)))
                holds = false;
        }
        if (holds)
            return true;
    }
    return false;
}

bool LocalNotificationManager::evaluateNotificationCondition(
    const NotificationConditionVO& condition, const game::tracked::BuildingAppointmentDataVO& appointment) {
    const auto subject = localNotificationSubject(condition, appointment);
    // A missing pet, egg or tag fails the condition whatever its operator.
    if (!subject)
        return false;
    // The sign of left minus right is what the operators test; 64 bits keep the subtraction from
    // overflowing. Level 10 against 7 gives 3, which satisfies operators 1 and 4, while 7 against
    // 7 gives 0 and satisfies 2, 4 and 5.
    int64_t difference = 0;
    switch (condition.m_LhsProperty) {
    case NotificationConditionVO::kPropertyLevel:
        difference = static_cast<int64_t>(subject->level) - condition.m_RhsValue;
        break;
    case NotificationConditionVO::kPropertyElement:
        difference = static_cast<int64_t>(subject->tag->elementId) - condition.m_RhsValue;
        break;
    case NotificationConditionVO::kPropertyRarity:
        // Both are rarity ids: their places in the rarity order are compared.
        try {
            difference = MonsterRarityManager::rarityCompare(rt::Value(subject->tag->rarityId),
                                                             rt::Value(condition.m_RhsValue));
        } catch (const rt::Error&) {
            // An error from the rarity comparison only makes this condition fail, so the remaining
            // definitions and jobs are still scheduled.
            return false;
        }
        break;
    default:
        break;
    }
    switch (condition.m_Op) {
    case 1:
        return difference > 0;
    case 2:
        return difference == 0;
    case 3:
        return difference < 0;
    case 4:
        return difference >= 0;
    case 5:
        return difference <= 0;
    // An operator outside 1 to 5 never holds.
    default:
        return false;
    }
}

void LocalNotificationManager::onNotificationActionEvent(const rt::NotificationEvent& event) {
    rt::LocalNotificationExtension::shared().setApplicationBadgeNumber(0);
    // The code comes from the event, so one listener serves every kind of notification scheduled
    // here.
    cancelNotify(event.notificationCode);
}

std::string LocalNotificationManager::levelOf(const game::tracked::BuildingAppointmentDataVO* appointment) {
    const auto tile = localNotificationTile(appointment);
    // The fallback is "1" when the job, its tile or the tile's building is missing.
    const auto& building = tile ? tile->buildingData() : nullptr;
    if (!building)
        return "1";
    // An upgrade value of 0 reads "2" and 3 reads "5"; widening first keeps the addition from
    // overflowing.
    return std::to_string(static_cast<int64_t>(building->upgrade()) + 2);
}

std::string LocalNotificationManager::petOf(const game::tracked::BuildingAppointmentDataVO* appointment) {
    EventPlayer* player = EventPlayer::current();
    // Only a fusing job names a pet, its base pet. Other jobs, a missing player or an index
    // without a pet fall through to the localised word.
    if (appointment && appointment->getType() == kLocalNotificationJobFuse && player &&
        LocalNotificationServices::get().hasPlayer()) {
        if (const auto pet = player->getPetByPetIndex(appointment->getBasePetIndex()))
            return pet->petName();
    }
    return LocalizationManager::msg("pet");
}

std::string
LocalNotificationManager::buildingOf(const game::tracked::BuildingAppointmentDataVO* appointment) {
    // The job's tile supplies the name; without one the text gets a plain word, so the variable is
    // never empty for want of a tile.
    const auto tile = localNotificationTile(appointment);
    return tile ? tile->tileName() : std::string("building");
}

} // namespace managers
