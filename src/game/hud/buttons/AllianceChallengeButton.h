#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace game::hud {

// Counts down, in its "timeRemaining" text with two time parts, to the
// start of the next alliance challenge; the screen that holds it sets the click.
class AllianceChallengeButton : public ButtonElement {
    RT_DECLARE_CLASS(AllianceChallengeButton)
public:
    AllianceChallengeButton(DisplayPtr display, HudElement* parent);
    ~AllianceChallengeButton() override;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
