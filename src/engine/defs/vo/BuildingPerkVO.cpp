/*
 * Registers the perk record's two fields by name with the runtime's class registry.
 */
#include "engine/defs/vo/BuildingPerkVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(BuildingPerkVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Type", &BuildingPerkVO::m_Type);
    c.field("m_Value", &BuildingPerkVO::m_Value);
})

} // namespace managers::vo
