#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game::tracked {
class BuildingAppointmentDataVO;
}
namespace gpu2d::events {
class Event;
}
namespace rt {
struct NotificationEvent;
}

namespace managers {

namespace vo {
class NotificationConditionVO;
class NotificationTagVO;
} // namespace vo

// Schedules the device's local notifications through the platform's
// extension: the shield ending soon and ended ("kShieldEnd"), the fuel tank
// full ("fuelFull"), a registered tournament starting
// ("kTournamentStartString"), a reminder a day later ("loginLapse") and the
// building jobs finishing (under the decimal text of the job type). Fire
// times are server seconds, turned into the device's clock when handed
// over. The texts are localisation tags of the definitions in
// "LocalNotificationManager.s_NotificationTags"; job texts may name the
// variables `level`, `pet` and `building`. Each scheduling cancels its code
// first. A desktop build (device type 0) or an unsupported extension
// schedules nothing.
class LocalNotificationManager {
public:
    using TagPtr = std::shared_ptr<vo::NotificationTagVO>;
    using JobPtr = std::shared_ptr<game::tracked::BuildingAppointmentDataVO>;

    static constexpr uint32_t kShieldPendingMinutes = 30;
    static constexpr uint32_t kShieldPendingThresholdMinutes = 45;
    static constexpr uint32_t kLoginNotifySeconds = 86400;
    static constexpr std::string_view kShieldEndString = "kShieldEnd";
    static constexpr std::string_view kFuelFullString = "fuelFull";
    static constexpr std::string_view kLoginLapseString = "loginLapse";
    static constexpr std::string_view kTournamentStartString = "kTournamentStartString";
    static constexpr std::string_view kDataKey = "LocalNotificationManager.s_NotificationTags";
    static constexpr std::string_view kFuelFullNotificationMinutes = "FuelFullNotificationMinutes";

    LocalNotificationManager() = delete;

    static void registerClassAliases();
    // At the game's creation: the extension and the definitions.
    static void init();
    static bool inited();
    // Every load: listens to the player's shield and fuel, schedules the
    // shield's notifications.
    static void onGameLoadComplete();
    static bool isEnabled();
    // Back to the process's first state (tests and tools).
    static void reset();

    static void cancelNotify(std::string_view code);
    static void onTournamentRegisterStart(int32_t startTime);
    static void onTournamentRegisterCancel();
    // The login-lapse notification and those of every current job.
    static void rescheduleAppointments();
    static bool evaluateNotificationTag(const vo::NotificationTagVO& tag,
                                        const game::tracked::BuildingAppointmentDataVO& appointment);
    static bool evaluateNotificationCondition(const vo::NotificationConditionVO& condition,
                                              const game::tracked::BuildingAppointmentDataVO& appointment);

    // The tuning delay after the tank is full, in seconds.
    static int32_t getFuelNotificationSeconds();
    static const std::vector<TagPtr>& notificationTags();

    // ---- listeners ----
    static void onAddShieldEvent(gpu2d::events::Event& event);
    static void onFuelChangeEvent(gpu2d::events::Event& event);
    static void onNotificationActionEvent(const rt::NotificationEvent& event);
    static void onAddShield();

    // The formatting object's variables for a job (the ones its texts name).
    static std::string levelOf(const game::tracked::BuildingAppointmentDataVO* appointment);
    static std::string petOf(const game::tracked::BuildingAppointmentDataVO* appointment);
    static std::string buildingOf(const game::tracked::BuildingAppointmentDataVO* appointment);

private:
    static void loadLocal();
    static void notify(std::string_view code, std::string_view title, std::string_view tickerText,
                       std::string_view body, double fireTime);
    // Cancels the code, then schedules every definition of the kind at fireTime.
    static void scheduleKind(uint32_t kind, std::string_view code, double fireTime);

    struct State {
        bool m_Inited = false;
        bool m_Enabled = false;
        std::vector<TagPtr> s_NotificationTags;
        // The job the texts being localised describe.
        JobPtr m_BuildingAppointmentDataVO;
    };
    static State& state();
};

} // namespace managers
