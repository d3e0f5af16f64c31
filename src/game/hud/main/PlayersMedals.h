#pragma once

#include "game/hud/HudElement.h"

namespace gpu2d::events {
class Event;
}

namespace game::hud {

// The player's medal count (a binding of the art), shown only from the level
// at which raids are allowed; while hidden it waits for the level-up that
// allows them.
class PlayersMedals : public HudElement {
    RT_DECLARE_CLASS(PlayersMedals)
public:
    PlayersMedals(DisplayPtr display, HudElement* parent);
    ~PlayersMedals() override;

    void onPlayerLevel(gpu2d::events::Event& event);

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
