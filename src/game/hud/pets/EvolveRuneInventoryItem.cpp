/*
 * Offers the rune count bound as "index" to the art as text, by publishing the element itself as
 * "info" with a "quantity" reader.
 */
#include "game/hud/pets/EvolveRuneInventoryItem.h"

#include "game/hud/HudVariableManager.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(EvolveRuneInventoryItem, "com.vexmoor.game.hud.pets", HudElement,
                [](rt::ClassBuilder<EvolveRuneInventoryItem>& builder) {
                    builder.reader("quantity", &EvolveRuneInventoryItem::quantity);
                })

EvolveRuneInventoryItem::~EvolveRuneInventoryItem() = default;

std::string EvolveRuneInventoryItem::quantity() const {
    // Read from the binding on each call, not cached, so the text follows the variable: 12 gives
    // "12".
    return std::to_string(getValue(HudVariableManager::kValueIndex).toInt32());
}

void EvolveRuneInventoryItem::initVariablesInternal() {
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    HudElement::initVariablesInternal();
}

void EvolveRuneInventoryItem::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo);
    HudElement::cleanupInternal();
}

} // namespace game::hud
