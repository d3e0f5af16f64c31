/*
 * Ties a badge to the variable named after its display object: initialisation registers for that
 * name, and each display update reads it afresh, writes the text, then decides visibility.
 */
#include "game/hud/common/NotificationAmountElement.h"

#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(NotificationAmountElement, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<NotificationAmountElement>&) {})
RT_DEFINE_CLASS(MissionNotificationAmountElement, "com.vexmoor.game.hud.common", NotificationAmountElement,
                [](rt::ClassBuilder<MissionNotificationAmountElement>&) {})
RT_DEFINE_CLASS(LockElement, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<LockElement>&) {})

void NotificationAmountElement::initVariablesInternal() {
    HudVariableManager::addListener(*this, m_Display->name());
    HudElement::initVariablesInternal();
}

void NotificationAmountElement::updateDisplayInternal() {
    const rt::Value value = getValue(m_Display->name());
    // A child that is absent or not a HudText is skipped; visibility is still decided below.
    if (auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName("notificationAmount")))
        text->setText(value.toString());
    if (value.toBoolean()) {
        m_Display->setVisible(true);
        return;
    }
    const rt::Value overrider = getValue(HudVariableManager::kValueOverride);
    // Only a real boolean true counts, not a number 1. It leaves visibility as it was, so a badge
    // already hidden stays hidden.
    if (overrider.isBoolean() && overrider.toBoolean())
        return;
    m_Display->setVisible(false);
}

} // namespace game::hud
