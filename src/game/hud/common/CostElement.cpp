#include "game/hud/common/CostElement.h"

#include "engine/defs/vo/CostVO.h"
#include "game/hud/HudVariableManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(CostElement, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<CostElement>&) {})

CostElement::CostElement(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

CostElement::~CostElement() = default;

void CostElement::initVariablesInternal() {
    HudElement::initVariablesInternal();
}

void CostElement::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    const auto cost = getValue(HudVariableManager::kValueCost).as<engine::vo::CostVO>();
    auto* container = getDisplayAsContainer();
    if (!cost || !container)
        return;
    if (const auto lunar = container->getChildByName("lunar"))
        lunar->setVisible(cost->m_Type == engine::vo::CostVO::kCostTypeCurrency);
    if (const auto starGem = container->getChildByName("starGem"))
        starGem->setVisible(cost->m_Type == engine::vo::CostVO::kCostTypeCurrency2);
}

} // namespace game::hud
