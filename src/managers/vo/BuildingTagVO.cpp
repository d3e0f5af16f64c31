/*
 * Registers a building definition's own fields by name on top of the engine::DefsTag base, and
 * gives each new definition its own upgrade list.
 */
#include "managers/vo/BuildingTagVO.h"

#include "engine/vo/TimeLengthVO.h"
#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(BuildingTagVO, "com.vexmoor.managers.vo", engine::DefsTag, [](auto& c) {
    c.field("type", &BuildingTagVO::type);
    c.field("buildingClass", &BuildingTagVO::buildingClass);
    c.field("visitorBehavior", &BuildingTagVO::visitorBehavior);
    c.field("visitorLootTable", &BuildingTagVO::visitorLootTable);
    c.field("askFriendRequest", &BuildingTagVO::askFriendRequest);
    c.field("m_SoundId", &BuildingTagVO::m_SoundId);
    c.field("m_ConstructionTime", &BuildingTagVO::m_ConstructionTime);
    // Starts as an empty typed vector made in the constructor, whereas items starts as null, so a
    // reader of items has to allow for null even on a new object.
    c.field("upgrades", &BuildingTagVO::upgrades);
    c.field("items", &BuildingTagVO::items);
})

BuildingTagVO::BuildingTagVO()
    : upgrades(rt::VectorObject::create("com.vexmoor.managers.vo.BuildingUpgradeVO")) {}

} // namespace managers::vo
