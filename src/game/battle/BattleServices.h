#pragma once

#include <memory>
#include <string_view>

namespace game::battle {

// What the battle simulation needs of the session and the sound system. The
// simulation calls only this interface; the session installs an
// implementation at start-up and tests install a recording one. The default
// answers that the application is active and plays sounds through
// SoundManager.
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
};

} // namespace game::battle
