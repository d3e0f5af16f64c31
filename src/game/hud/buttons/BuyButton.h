#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace game::hud {

// The buy button of the currency bars: shown only while the bar binds a
// "storeItem", a tap opens the store at that item.
class BuyButton : public ButtonElement {
    RT_DECLARE_CLASS(BuyButton)
public:
    BuyButton(DisplayPtr display, HudElement* parent);
    ~BuyButton() override;

protected:
    void constructed() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void init();
    void onClick(rt::MouseEvent& event);
};

} // namespace game::hud
