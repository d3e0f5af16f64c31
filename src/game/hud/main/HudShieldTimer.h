#pragma once

#include "game/hud/HudElement.h"

#include <memory>

namespace gpu2d::events {
class Event;
}

namespace game::hud {

class HudText;

// The count-down of the player's shield against raids. Hidden and waiting
// for "kEventAddShieldTime" while there is no shield; shown and redrawn on
// every tick of the second timer while there is one.
class HudShieldTimer : public HudElement {
    RT_DECLARE_CLASS(HudShieldTimer)
public:
    HudShieldTimer(DisplayPtr display, HudElement* parent);
    ~HudShieldTimer() override;

    // The first text of the art; without one the timer only shows or hides.
    std::shared_ptr<HudText> m_TimerText;

    void onAddShieldTime(gpu2d::events::Event& event);
    void onSecondTimerTick(rt::Event& event);

protected:
    void constructed() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void listenToSecondTimer(bool on);
    void listenForShield(bool on);
};

} // namespace game::hud
