/*
 * Shows the fuel level and the time left until the tank is full. Init, redraw and the player's
 * fuel event all lead to updateFuelRegen, which either hides the time or has calcTimeTilMaxFuel
 * format it. The store item is looked up again on redraw while it is nullish. Cleanup removes both
 * bindings and the listener before the base step.
 */
#include "game/hud/main/FuelBar.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "gpu2d/events/Event.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <cmath>

namespace game::hud {

RT_DEFINE_CLASS(FuelBar, "com.vexmoor.game.hud.main", HudElement, [](rt::ClassBuilder<FuelBar>&) {})

FuelBar::FuelBar(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

FuelBar::~FuelBar() = default;

void FuelBar::initVariablesInternal() {
    m_FuelItem = HudServices::get().getBuyFuelRefillItem();
    addVariable(m_FuelItem, HudVariableManager::kStoreItem);
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    if (const auto& player = Player::player())
        player->addEventListener(Player::kEventFuelChange, rt::bind(this, &FuelBar::updateFuelBar));
    m_FuelAmountText = std::dynamic_pointer_cast<HudText>(getChildElementByName("fuelAmount"));
    m_FuelInfoText = std::dynamic_pointer_cast<HudText>(getChildElementByName("fuelRechargeText"));
    // The recharge text must be looked up before this call, which throws without it.
    updateFuelRegen();
    HudElement::initVariablesInternal();
}

void FuelBar::updateDisplayInternal() {
    if (m_FuelItem.isNullish()) {
        m_FuelItem = HudServices::get().getBuyFuelRefillItem();
        if (!m_FuelItem.isNullish())
            addVariable(m_FuelItem, HudVariableManager::kStoreItem);
    }
    updateFuelAmount();
    updateFuelRegen();
    HudElement::updateDisplayInternal();
}

void FuelBar::updateFuelAmount() {
    const auto& player = Player::player();
    // The amount is optional, unlike the recharge text: without its text or a player nothing is
    // written.
    if (!m_FuelAmountText || !player)
        return;
    m_FuelAmountText->setText(std::to_string(player->getFuelInt()) + "/" +
                              rt::num::toString(player->getMaxFuel()));
}

void FuelBar::updateFuelRegen() {
    if (!m_FuelInfoText)
        throw rt::ReferenceError("FuelBar: the art has no text \"fuelRechargeText\"", 1009);
    const auto& player = Player::player();
    // A rate of nothing would never fill the tank: no time is shown then.
    if (player && player->getFuel() != player->getMaxFuel() && player->getFuelReplenishRatePerSecond() > 0) {
        // Made visible again here because an earlier pass with a full tank may have hidden it.
        m_FuelInfoText->getDisplay()->setVisible(true);
        auto arguments = rt::Array::create();
        arguments->push(rt::Value(calcTimeTilMaxFuel()));
        m_FuelInfoText->setText(managers::LocalizationManager::msg("Time to max fuel", rt::Value(arguments)));
        return;
    }
    m_FuelInfoText->getDisplay()->setVisible(false);
}

void FuelBar::updateFuelBar(gpu2d::events::Event&) {
    updateDisplay();
}

std::string FuelBar::calcTimeTilMaxFuel() const {
    const auto& main = Player::player();
    if (!main)
        throw rt::ReferenceError("FuelBar: no player", 1009);
    const Player& player = *main;
    const double rate = player.getFuelReplenishRatePerSecond();
    // Guards the division by the rate below; updateFuelRegen already hides the text in this case.
    if (rate <= 0)
        return {};
    // Missing fuel is rounded up to whole units and the time down to whole minutes. With 9.3
    // missing and a rate of 0.01 per second, 10 * (1 / 0.01 / 60) = 16.67 minutes is cut to 16, so
    // 960 seconds are formatted.
    const double minutes = std::trunc(std::ceil(player.getMaxFuel() - player.getFuel()) * (1 / rate / 60));
    // A time under one minute was cut to 0 above and becomes 60 seconds here.
    const double seconds = minutes > 0 ? minutes * 60 : 60;
    return managers::TimeManager::secsToString(seconds, 2, managers::TimeManager::kTimeFlagSeconds);
}

void FuelBar::cleanupInternal() {
    removeVariable(HudVariableManager::kStoreItem);
    removeVariable(HudVariableManager::kValueInfo);
    if (const auto& player = Player::player())
        player->removeEventListener(Player::kEventFuelChange, rt::bind(this, &FuelBar::updateFuelBar));
    HudElement::cleanupInternal();
}

} // namespace game::hud
