#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace game::hud {

// What the HUD framework needs of the game's subsystems that are built on it
// or beside it (the dialog factory, the battle wheel, the store, the input
// manager, the condition listeners). HUD code calls only this interface;
// those subsystems install an implementation that forwards to them, and tests
// install a recording one (tests/support/FakeHudServices.h). The default logs
// each call and answers neutrally.
class HudServices {
public:
    static HudServices& get();
    // Installs services (null: back to the default) and returns the ones it replaces.
    static std::shared_ptr<HudServices> install(std::shared_ptr<HudServices> services);

    virtual ~HudServices();

    // ---- main HUD screens ----
    // The dialog factory localises its texts (HudCreationManager.init).
    virtual void initHudCreationManager();

    // ---- battle view ----
    // The battle element wheel makes its shared glow filter (BattleElementWheel.init).
    virtual void initBattleElementWheel();

    // ---- session ----
    // The running game object for the root "game"; null before it exists (Game.getInstance).
    virtual rt::Value gameInstance();

    // ---- store ----
    // The cost kind of a store item's first cost; 0 when it has none (StoreItemVO.getStoreItemCostType).
    virtual uint32_t storeItemCostType(const rt::Value& storeItem);

    // ---- input ----
    // Typing counts as user activity; the default refreshes InputManager's last-input time.
    virtual void resetLastInputTime();

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace game::hud
