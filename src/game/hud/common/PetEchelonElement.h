#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// The echelon (fusion level) marks of the bound "pet": the frame "level"
// and the echelon's digits, shown; hidden on the first frame for echelon 0
// and without a pet.
class PetEchelonElement : public HudElement {
    RT_DECLARE_CLASS(PetEchelonElement)
public:
    using HudElement::HudElement;

protected:
    void updateDisplayInternal() override;
};

} // namespace game::hud
