#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace game::hud {

// The talisman slot of a pet's information panel: the pet's talisman
// ("talisman") on the "talisman" child, or, without one, the "equipButton".
// What a press does is the owner's click function.
class TalismanPetButton : public ButtonElement {
    RT_DECLARE_CLASS(TalismanPetButton)
public:
    using ButtonElement::ButtonElement;
    ~TalismanPetButton() override;

protected:
    void updateDisplayInternal() override;
};

} // namespace game::hud
