#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace game::tracked {
class BuildingAppointmentDataVO;
}

namespace managers {

// What the local notifications ask of the current player and the device:
// the shield's end, the fuel tank, the spaceship level, the device's own
// clock and the running building jobs of a type. The player model installs its own at start-up
// (game::installMissionBindings); the default is a game without a player.
class LocalNotificationServices {
public:
    static LocalNotificationServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<LocalNotificationServices>
    install(std::shared_ptr<LocalNotificationServices> services);

    virtual ~LocalNotificationServices();

    virtual bool hasPlayer() { return false; }
    // Server seconds.
    virtual int32_t getShieldEndTime() { return 0; }
    virtual double getMaxFuel() { return 0; }
    virtual double getFuelReplenishRatePerSecond() { return 0; }
    virtual int32_t getSpaceshipLevel() { return 0; }
    // Milliseconds since 1970 on the device's clock (the default: the system's).
    virtual double deviceTimeMs();
    // The working jobs of a type (the default: BuildingManager's); nothing when there is none.
    virtual std::optional<std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>>>
    getAppointmentsByType(uint32_t type);
};

} // namespace managers
