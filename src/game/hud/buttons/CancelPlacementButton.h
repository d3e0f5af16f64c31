#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace game::hud {

// Cancels the playfield's tile selection. Starts hidden: the main HUD shows
// and hides it at the playfield's request.
class CancelPlacementButton : public ButtonElement {
    RT_DECLARE_CLASS(CancelPlacementButton)
public:
    CancelPlacementButton(DisplayPtr display, HudElement* parent);
    ~CancelPlacementButton() override;

    void onClick(rt::MouseEvent& event);

protected:
    void constructed() override;
};

} // namespace game::hud
