/*
 * Finds the cost text among its children once, at initialisation, and switches it to shortened
 * numbers. A button without that text is left as it is, and the number itself comes from the
 * text's own binding, not from here.
 */
#include "game/hud/buttons/UpgradeBuildingButton.h"

#include "game/hud/common/HudText.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(UpgradeBuildingButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<UpgradeBuildingButton>&) {})

UpgradeBuildingButton::UpgradeBuildingButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

UpgradeBuildingButton::~UpgradeBuildingButton() = default;

void UpgradeBuildingButton::initVariablesInternal() {
    // 0: the default threshold, numbers from 10000 on shortened.
    if (auto cost = std::dynamic_pointer_cast<HudText>(getChildElementByName("tile$getUpgradeCost$value")))
        cost->setAbbrieviatedText(0);
    ButtonElement::initVariablesInternal();
}

} // namespace game::hud
