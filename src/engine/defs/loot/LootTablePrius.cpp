/*
 * Registers the table and its rows as two separate fields of the stored record, by name.
 */
#include "engine/defs/loot/LootTablePrius.h"

#include "engine/defs/loot/LootTableVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(LootTablePrius, "com.vexmoor.managers", rt::Object, [](auto& c) {
    c.field("m_LootTableVO", &LootTablePrius::m_LootTableVO);
    c.field("m_Rows", &LootTablePrius::m_Rows);
})

} // namespace engine::vo
