/*
 * Registers a craftable item's fields by name and converts its loot id, stored as a double, to an
 * int on each call.
 */
#include "managers/vo/BuildingItemVO.h"

#include "rt/lang/Num.h"

namespace managers::vo {

RT_DEFINE_CLASS(BuildingItemVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &BuildingItemVO::m_Id);
    c.field("m_ItemId", &BuildingItemVO::m_ItemId);
    c.field("m_CraftableUpgrades", &BuildingItemVO::m_CraftableUpgrades);
})

int32_t BuildingItemVO::getItemId() const {
    return rt::num::toInt32(m_ItemId);
}

} // namespace managers::vo
