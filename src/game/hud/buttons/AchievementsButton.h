#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace gpu2d::events {
class Event;
}

namespace game::hud {

// Opens the achievements. Hidden until the player has completed and
// collected a first achievement; while hidden it waits for
// "EVENT_SKILLPOINT_COMPLETE".
class AchievementsButton : public ButtonElement {
    RT_DECLARE_CLASS(AchievementsButton)
public:
    AchievementsButton(DisplayPtr display, HudElement* parent);
    ~AchievementsButton() override;

    void onSkillPointComplete(gpu2d::events::Event& event);
    void onClick(rt::MouseEvent& event);

protected:
    void constructed() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
