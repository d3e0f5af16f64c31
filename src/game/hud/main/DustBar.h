#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// The bar of cosmic dust on the main HUD. Its numbers are bindings of the art;
// the bar registers the store item that sells cosmic dust as "storeItem", and
// picks it up at the first redraw after the store has it.
class DustBar : public HudElement {
    RT_DECLARE_CLASS(DustBar)
public:
    DustBar(DisplayPtr display, HudElement* parent);
    ~DustBar() override;

    // Null until the store has the item.
    rt::Value m_DustItem = rt::Value::null();

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
