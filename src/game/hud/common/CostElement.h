#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// A price label ("lunarCost$value") with the icon of its currency: the child
// "lunar" for lunar coins, "starGem" for star gems, neither for any other
// kind. The owner binds the CostVO as "cost".
class CostElement : public HudElement {
    RT_DECLARE_CLASS(CostElement)
public:
    CostElement(DisplayPtr display, HudElement* parent);
    ~CostElement() override;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
};

} // namespace game::hud
