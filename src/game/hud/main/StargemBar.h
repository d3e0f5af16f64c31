#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// The bar of star gems on the main HUD. Its numbers are bindings of the art;
// the bar registers the store item that sells star gems as "storeItem", and
// picks it up at the first redraw after the store has it.
class StargemBar : public HudElement {
    RT_DECLARE_CLASS(StargemBar)
public:
    StargemBar(DisplayPtr display, HudElement* parent);
    ~StargemBar() override;

    // Null until the store has the item.
    rt::Value m_StargemItem = rt::Value::null();

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
