#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// One egg slot of an incubator ("egg1" of the incubator dialog): the egg's
// loot name and time left for a job ("appointment"), or, for an empty slot
// ("index" of "tile"), whether the building's level opens it yet. The slot
// binds once; its owner builds it again for another job.
class EggInfoPanel : public HudElement {
    RT_DECLARE_CLASS(EggInfoPanel)
public:
    using HudElement::HudElement;
    ~EggInfoPanel() override;

    void displayInformationOnEmptySlot();

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
};

} // namespace game::hud
