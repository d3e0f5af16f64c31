/*
 * Registers the reward record with the class registry: its five stored fields, plus the names val
 * and id, which reach _val and _id through the getters and setters.
 */
#include "engine/defs/vo/BuildingRewardVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(BuildingRewardVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("type", &BuildingRewardVO::type);
    c.field("gameVar", &BuildingRewardVO::gameVar);
    c.field("_id", &BuildingRewardVO::_id);
    c.field("_val", &BuildingRewardVO::_val);
    c.field("monsterFight", &BuildingRewardVO::monsterFight);
    c.accessorOf("_val", "val", &BuildingRewardVO::val, &BuildingRewardVO::setVal);
    c.accessorOf("_id", "id", &BuildingRewardVO::getId, &BuildingRewardVO::setId);
})

} // namespace managers::vo
