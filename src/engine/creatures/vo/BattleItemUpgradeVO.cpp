/*
 * Registers the fields of one battle item level and sets the cooldown's starting value. The
 * constructor lives here because the NaN constant comes from Num.h, which the header does not
 * include.
 */
#include "engine/creatures/vo/BattleItemUpgradeVO.h"

#include "rt/lang/Num.h"

namespace engine::vo {

RT_DEFINE_CLASS(BattleItemUpgradeVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_BuildTimeInSeconds", &BattleItemUpgradeVO::m_BuildTimeInSeconds);
    c.field("m_BuildCosts", &BattleItemUpgradeVO::m_BuildCosts);
    c.field("m_UpgradeBuildingReqLevel", &BattleItemUpgradeVO::m_UpgradeBuildingReqLevel);
    c.field("m_UpgradeTimeInSeconds", &BattleItemUpgradeVO::m_UpgradeTimeInSeconds);
    c.field("m_UpgradeCost", &BattleItemUpgradeVO::m_UpgradeCost);
    c.field("m_Description", &BattleItemUpgradeVO::m_Description);
    c.field("m_AbilityId", &BattleItemUpgradeVO::m_AbilityId);
    // NaN until set, while the two times above start at 0.
    c.field("m_Cooldown", &BattleItemUpgradeVO::m_Cooldown);
})

BattleItemUpgradeVO::BattleItemUpgradeVO() : m_Cooldown(rt::num::kNaN) {}

} // namespace engine::vo
