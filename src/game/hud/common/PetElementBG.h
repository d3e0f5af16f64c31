#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// The element-coloured background of a pet portrait: the frame named after
// the element of the bound "pet", else of the "monsterTag" species; "none"
// without either, for an unknown element, and while "overrrider" is true.
// An element without a colour of its own leaves the frame as it was.
class PetElementBG : public HudElement {
    RT_DECLARE_CLASS(PetElementBG)
public:
    using HudElement::HudElement;

protected:
    void updateDisplayInternal() override;
};

} // namespace game::hud
