#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// One pet living in a habitat ("pet1" to "pet3" of the habitat dialog): its
// name and production through the art's "pet$" texts, a status line while it
// breeds or fuses, and the lunar boost of its quantum building; hidden
// without a pet.
class HabitatPetInfo : public HudElement {
    RT_DECLARE_CLASS(HabitatPetInfo)
public:
    using HudElement::HudElement;
    ~HabitatPetInfo() override;

    void hideLunarBoost();

protected:
    void updateDisplayInternal() override;
};

} // namespace game::hud
