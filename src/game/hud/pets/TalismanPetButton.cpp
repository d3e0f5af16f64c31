/*
 * Shows one of two children at each display update, depending on whether a talisman is bound, and
 * then lets the base button draw; the value and both children are looked up afresh each time.
 */
#include "game/hud/pets/TalismanPetButton.h"

#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudVariableManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(TalismanPetButton, "com.vexmoor.game.hud.pets", ButtonElement,
                [](rt::ClassBuilder<TalismanPetButton>&) {})

TalismanPetButton::~TalismanPetButton() = default;

void TalismanPetButton::updateDisplayInternal() {
    const auto equip = getChildElementByName("equipButton");
    const auto symbol = getChildElementByName("talisman");
    const bool hasTalisman = getValue(HudVariableManager::kValueTalisman).as<tracked::TalismanDataVO>() != nullptr;
    // A child the art lacks is skipped.
    if (equip)
        equip->getDisplay()->setVisible(!hasTalisman);
    if (symbol)
        symbol->getDisplay()->setVisible(hasTalisman);
    ButtonElement::updateDisplayInternal();
}

} // namespace game::hud
