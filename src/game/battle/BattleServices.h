#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {
class LootTag;
}
namespace game::tracked {
class BuildingAppointmentDataVO;
}

namespace game::battle {

// What the battle simulation needs of the session and the sound system. The
// simulation calls only this interface; the session installs an
// implementation at start-up and tests install a recording one. The default
// answers that the application is active, plays sounds through
// SoundManager, ends item jobs through PlayerServices and reads loot
// definitions from the loaded data table.
class BattleServices {
public:
    // The installed services (the default until install is called).
    static BattleServices& get();
    // Installs services (null: back to the default) and returns the ones it replaces.
    static std::shared_ptr<BattleServices> install(std::shared_ptr<BattleServices> services);

    virtual ~BattleServices();

    // Whether the application is in the foreground; no tick runs otherwise.
    virtual bool isAppActive();
    virtual void playSound(std::string_view name);
    // Spends a crafted battle item at home: its job in the building ends.
    // Default: the player services' completeAppointment on the job's tile of
    // the current playfield (nothing without a playfield or tile).
    virtual void completeItemJob(const std::shared_ptr<tracked::BuildingAppointmentDataVO>& appointment);
    // The loot definition of an id from the loaded definitions, or null.
    virtual std::shared_ptr<engine::LootTag> getLootTag(int32_t id);
};

} // namespace game::battle
