#pragma once

#include "game/hud/HudElement.h"

#include <memory>
#include <string>

namespace gpu2d::events {
class Event;
}

namespace game::hud {

class HudText;

// The fuel bar: the whole fuel over the maximum in "fuelAmount" and, while
// the fuel is not full, the time until it is in "fuelRechargeText". It
// registers the fuel refill item as "storeItem" and itself as "info", and
// redraws at every "EventFuelChange" of the player.
class FuelBar : public HudElement {
    RT_DECLARE_CLASS(FuelBar)
public:
    FuelBar(DisplayPtr display, HudElement* parent);
    ~FuelBar() override;

    std::shared_ptr<HudText> m_FuelAmountText;
    std::shared_ptr<HudText> m_FuelInfoText;
    rt::Value m_FuelItem = rt::Value::null();

    void updateFuelAmount();
    void updateFuelRegen();
    void updateFuelBar(gpu2d::events::Event& event);
    // "1h 05m": the time until the fuel is full, never below one minute; empty
    // when the fuel does not refill.
    std::string calcTimeTilMaxFuel() const;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
