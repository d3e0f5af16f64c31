#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace game::hud {

// The bestiary button of the action bar and the pet dialogs: opens the bestiary.
class BestiaryButton : public ButtonElement {
    RT_DECLARE_CLASS(BestiaryButton)
public:
    BestiaryButton(DisplayPtr display, HudElement* parent);
    ~BestiaryButton() override;

    void onClick(rt::MouseEvent& event);

protected:
    void constructed() override;
};

} // namespace game::hud
