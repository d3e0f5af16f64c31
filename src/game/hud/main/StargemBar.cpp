/*
 * Fetches the store item that sells star gems when variables are set up and, while that gives
 * null, again at each redraw.
 */
#include "game/hud/main/StargemBar.h"

#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(StargemBar, "com.vexmoor.game.hud.main", HudElement, [](rt::ClassBuilder<StargemBar>&) {})

StargemBar::StargemBar(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

StargemBar::~StargemBar() = default;

void StargemBar::initVariablesInternal() {
    // May still be null here; updateDisplayInternal then registers the item under the same key
    // once it exists.
    m_StargemItem = HudServices::get().getBuyStarGemsItem();
    addVariable(m_StargemItem, HudVariableManager::kStoreItem);
    HudElement::initVariablesInternal();
}

void StargemBar::updateDisplayInternal() {
    if (m_StargemItem.isNullish()) {
        m_StargemItem = HudServices::get().getBuyStarGemsItem();
        if (!m_StargemItem.isNullish())
            addVariable(m_StargemItem, HudVariableManager::kStoreItem);
    }
    // Runs last, so the base redraw already finds a newly registered item.
    HudElement::updateDisplayInternal();
}

void StargemBar::cleanupInternal() {
    removeVariable(HudVariableManager::kStoreItem);
    HudElement::cleanupInternal();
}

} // namespace game::hud
