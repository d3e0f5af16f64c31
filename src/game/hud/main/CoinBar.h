#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// The bar of the lunar coins on the main HUD. Its numbers are bindings of the art;
// the bar registers the store item that sells the lunar coins as "storeItem", and
// picks it up at the first redraw after the store has it.
class CoinBar : public HudElement {
    RT_DECLARE_CLASS(CoinBar)
public:
    CoinBar(DisplayPtr display, HudElement* parent);
    ~CoinBar() override;

    // Null until the store has the item.
    rt::Value m_CoinItem = rt::Value::null();

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
