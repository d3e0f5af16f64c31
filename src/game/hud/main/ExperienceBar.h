#pragma once

#include "game/hud/HudElement.h"

#include <memory>

namespace gpu2d::events {
class Event;
}

namespace game::hud {

class HudText;

// The player's level, name and experience; below the top level the text
// "experienceRemaining" tells the experience still needed. Registers itself
// as "info" and redraws at every "EVENT_XP_CHANGE" of the player.
class ExperienceBar : public HudElement {
    RT_DECLARE_CLASS(ExperienceBar)
public:
    // The level from which nothing more is to be gained.
    static constexpr int32_t kExperienceBarTopLevel = 100;

    ExperienceBar(DisplayPtr display, HudElement* parent);
    ~ExperienceBar() override;

    std::shared_ptr<HudText> m_ExpInfoText;

    void updateExpBar(gpu2d::events::Event& event);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
