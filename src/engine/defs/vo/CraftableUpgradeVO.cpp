/*
 * Registers a craft level's texts, costs, required building upgrade and times under the engine
 * package, although kAlias names another. The field names are strings, so renaming a member does
 * not rename its registered field.
 */
#include "engine/defs/vo/CraftableUpgradeVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(CraftableUpgradeVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_ActionDesc", &CraftableUpgradeVO::m_ActionDesc);
    c.field("m_UpgradeDesc", &CraftableUpgradeVO::m_UpgradeDesc);
    c.field("m_BuildCost", &CraftableUpgradeVO::m_BuildCost);
    c.field("m_UpgradeCost", &CraftableUpgradeVO::m_UpgradeCost);
    c.field("m_RequiredBuildingUpgrade", &CraftableUpgradeVO::m_RequiredBuildingUpgrade);
    c.field("m_BuildTimeInSeconds", &CraftableUpgradeVO::m_BuildTimeInSeconds);
    c.field("m_UpgradeTimeInSeconds", &CraftableUpgradeVO::m_UpgradeTimeInSeconds);
})

} // namespace engine::vo
