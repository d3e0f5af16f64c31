#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace game::hud {

// The upgrade button of the action bar: its cost text, bound to the tile the
// bar registers, shows large numbers shortened; the bar sets the click.
class UpgradeBuildingButton : public ButtonElement {
    RT_DECLARE_CLASS(UpgradeBuildingButton)
public:
    UpgradeBuildingButton(DisplayPtr display, HudElement* parent);
    ~UpgradeBuildingButton() override;

protected:
    void initVariablesInternal() override;
};

} // namespace game::hud
