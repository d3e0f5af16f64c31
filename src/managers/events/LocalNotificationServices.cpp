/*
 * Keeps one process-wide set of services that the local notifications query and that the player
 * model can replace. install never leaves the holder empty, so get can dereference it without a
 * test. A reference from get lasts only as long as those services stay alive, so fetch it again
 * after an install.
 */
#include "managers/events/LocalNotificationServices.h"

#include "managers/buildings/BuildingManager.h"

#include <chrono>
#include <utility>

namespace managers {

namespace {

std::shared_ptr<LocalNotificationServices>& installedLocalNotificationServices() {
    static std::shared_ptr<LocalNotificationServices> s_Services =
        std::make_shared<LocalNotificationServices>();
    return s_Services;
}

} // namespace

LocalNotificationServices& LocalNotificationServices::get() {
    return *installedLocalNotificationServices();
}

std::shared_ptr<LocalNotificationServices>
LocalNotificationServices::install(std::shared_ptr<LocalNotificationServices> services) {
    // Moved out first, so the caller receives the old services and can install them again later.
    std::shared_ptr<LocalNotificationServices> previous = std::move(installedLocalNotificationServices());
    installedLocalNotificationServices() =
        services ? std::move(services) : std::make_shared<LocalNotificationServices>();
    return previous;
}

LocalNotificationServices::~LocalNotificationServices() = default;

double LocalNotificationServices::deviceTimeMs() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Whole milliseconds, with the rest cut off: 1999 microseconds give 1.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::optional<std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>>>
LocalNotificationServices::getAppointmentsByType(uint32_t type) {
    return BuildingManager::getAppointmentsByType(type);
}

} // namespace managers
