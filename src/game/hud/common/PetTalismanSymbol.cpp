/*
 * Shows or hides a talisman badge according to what the bound pet wears. Each update finds the
 * talisman, publishes it as a variable of this element, sets the visibility of symbol and
 * background, and only then runs the base update. Cleanup withdraws the variable.
 */
#include "game/hud/common/PetTalismanSymbol.h"

#include "engine/creatures/Monster.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(PetTalismanSymbol, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<PetTalismanSymbol>&) {})

void PetTalismanSymbol::updateDisplayInternal() {
    const auto pet = MonsterBinding::monster(getValue(HudVariableManager::kValuePet));
    const ElementPtr symbols = getChildElementByName("symbols");
    auto* container = getDisplayAsContainer();
    const auto background = container ? container->getChildByName("bg") : nullptr;

    // Null is bound first, so a talisman that was taken off does not stay bound from an earlier
    // update.
    addVariable(rt::Value::null(), HudVariableManager::kValueCenterSelectItem);
    const auto talisman = pet ? pet->getEquipedTalisman() : nullptr;
    if (talisman)
        addVariable(rt::Value(talisman), HudVariableManager::kValueCenterSelectItem);
    if (symbols)
        symbols->getDisplay()->setVisible(talisman != nullptr);
    if (background)
        background->setVisible(talisman != nullptr);
    HudElement::updateDisplayInternal();
}

void PetTalismanSymbol::cleanupInternal() {
    removeVariable(HudVariableManager::kValueCenterSelectItem);
    HudElement::cleanupInternal();
}

} // namespace game::hud
