/*
 * Keeps the dust store item bound in the element's scope from init to cleanup, with redraws
 * repeating the lookup until it yields a non-nullish value.
 */
#include "game/hud/main/DustBar.h"

#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(DustBar, "com.vexmoor.game.hud.main", HudElement, [](rt::ClassBuilder<DustBar>&) {})

DustBar::DustBar(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

DustBar::~DustBar() = default;

void DustBar::initVariablesInternal() {
    m_DustItem = HudServices::get().getBuyDustItem();
    addVariable(m_DustItem, HudVariableManager::kStoreItem);
    HudElement::initVariablesInternal();
}

void DustBar::updateDisplayInternal() {
    // Once an item is held, later redraws skip both the lookup and the registration and leave the
    // existing binding alone.
    if (m_DustItem.isNullish()) {
        m_DustItem = HudServices::get().getBuyDustItem();
        if (!m_DustItem.isNullish())
            addVariable(m_DustItem, HudVariableManager::kStoreItem);
    }
    HudElement::updateDisplayInternal();
}

void DustBar::cleanupInternal() {
    removeVariable(HudVariableManager::kStoreItem);
    HudElement::cleanupInternal();
}

} // namespace game::hud
