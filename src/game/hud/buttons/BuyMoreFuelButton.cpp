/*
 * Publishes the button itself as a variable, so that bound texts can read two computed properties
 * from it. Both properties look up the dialog's variables at the moment of reading and have a
 * fallback when nothing is registered: null for the name, an empty string for the cost.
 */
#include "game/hud/buttons/BuyMoreFuelButton.h"

#include "game/hud/HudVariableManager.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"

namespace game::hud {

RT_DEFINE_CLASS(BuyMoreFuelButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<BuyMoreFuelButton>& c) {
                    // Bindings find the properties by these strings, so they must match the part
                    // after "info$" in the names of the texts.
                    c.reader("itemName", &BuyMoreFuelButton::itemName)
                        .reader("stargemCost", &BuyMoreFuelButton::stargemCost);
                })

BuyMoreFuelButton::BuyMoreFuelButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

BuyMoreFuelButton::~BuyMoreFuelButton() = default;

void BuyMoreFuelButton::initVariablesInternal() {
    // shared_from_this() needs a shared_ptr that already owns the button, so this cannot move into
    // the constructor.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    ButtonElement::initVariablesInternal();
}

rt::Value BuyMoreFuelButton::itemName() const {
    const rt::Value reward = getValue(HudVariableManager::kValueReward);
    return reward.isNullish() ? rt::Value::null() : rt::Value(reward.toString());
}

std::string BuyMoreFuelButton::stargemCost() const {
    const rt::Value cost = getValue(HudVariableManager::kValueCost);
    // A dialog that registered no price is reported; its text stays empty
    // rather than the binding failing the whole screen.
    if (cost.isNullish()) {
        rt::Log::error("HudManager", "BuyMoreFuelButton " + getRootName() + ": no \"cost\" registered");
        return {};
    }
    return rt::num::toString(cost.toNumber());
}

void BuyMoreFuelButton::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo);
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
