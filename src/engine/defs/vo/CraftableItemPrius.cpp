/*
 * Registers the row class under the prius package, which differs from the package in kAlias; the
 * two strings are kept separately.
 */
#include "engine/defs/vo/CraftableItemPrius.h"

namespace managers::prius {

RT_DEFINE_CLASS(CraftableItemPrius, "com.vexmoor.managers.prius", rt::Object, [](auto& c) {
    c.field("m_OwnerId", &CraftableItemPrius::m_OwnerId);
    c.field("m_Id", &CraftableItemPrius::m_Id);
    c.field("m_ItemId", &CraftableItemPrius::m_ItemId);
    c.field("m_CraftableUpgrades", &CraftableItemPrius::m_CraftableUpgrades);
})

} // namespace managers::prius
