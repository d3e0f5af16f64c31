#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <string>

namespace game::hud {

// A fuel offer of the buy-more-fuel dialog: registered as "info", its texts
// "info$itemName" and "info$stargemCost" read the "reward" and "cost" the
// dialog registers for it; the dialog sets the click.
class BuyMoreFuelButton : public ButtonElement {
    RT_DECLARE_CLASS(BuyMoreFuelButton)
public:
    BuyMoreFuelButton(DisplayPtr display, HudElement* parent);
    ~BuyMoreFuelButton() override;

    // The "reward" as a text; null when the dialog registered none.
    rt::Value itemName() const;
    // The "cost" as a number's text; empty, with an error line, when there is none.
    std::string stargemCost() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
