#pragma once

#include "game/hud/buttons/ToggleButtons.h"

namespace rt {
class MouseEvent;
}

namespace game::hud {

// One choice of the starter-pet dialog, showing the "monsterTag" its owner
// registers; a click announces the choice with a ButtonMouseEvent whose
// targetButton is this button. The owner switches the choices on and off.
class SelectFirstPetButton : public ToggleOnOffButton {
    RT_DECLARE_CLASS(SelectFirstPetButton)
public:
    static constexpr const char* kEventOnSelectThisStartPet = "On Select This Starting Pet";

    SelectFirstPetButton(DisplayPtr display, HudElement* parent);
    ~SelectFirstPetButton() override;

private:
    void onSelectThisStartingPet(rt::MouseEvent& event);
};

} // namespace game::hud
