/*
 * Binds one store item into the bar's scope at init, looks again on redraw while it is nullish,
 * and unbinds it at cleanup before the base step.
 */
#include "game/hud/main/CoinBar.h"

#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(CoinBar, "com.vexmoor.game.hud.main", HudElement, [](rt::ClassBuilder<CoinBar>&) {})

CoinBar::CoinBar(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

CoinBar::~CoinBar() = default;

void CoinBar::initVariablesInternal() {
    m_CoinItem = HudServices::get().getBuyLunarItem();
    addVariable(m_CoinItem, HudVariableManager::kStoreItem);
    HudElement::initVariablesInternal();
}

void CoinBar::updateDisplayInternal() {
    if (m_CoinItem.isNullish()) {
        m_CoinItem = HudServices::get().getBuyLunarItem();
        // Registering again is done just for a real item, so a failed lookup leaves the binding
        // made at init as it was.
        if (!m_CoinItem.isNullish())
            addVariable(m_CoinItem, HudVariableManager::kStoreItem);
    }
    HudElement::updateDisplayInternal();
}

void CoinBar::cleanupInternal() {
    removeVariable(HudVariableManager::kStoreItem);
    HudElement::cleanupInternal();
}

} // namespace game::hud
