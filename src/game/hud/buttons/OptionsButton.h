#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace game::hud {

// The options button of the main HUD: opens the game's options.
class OptionsButton : public ButtonElement {
    RT_DECLARE_CLASS(OptionsButton)
public:
    OptionsButton(DisplayPtr display, HudElement* parent);
    ~OptionsButton() override;

    void onOptionsClick(rt::MouseEvent& event);

protected:
    void constructed() override;
};

} // namespace game::hud
