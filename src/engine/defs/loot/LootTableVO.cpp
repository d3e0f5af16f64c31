#include "engine/defs/loot/LootTableVO.h"

#include "rt/lang/Array.h"
#include "utils/vo/RollDataVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(LootTableVO, "com.vexmoor.managers.vo", DefsTag, [](auto& c) {
    c.field("m_LootChance", &LootTableVO::m_LootChance);
    c.field("rollData", &LootTableVO::rollData);
    c.field("m_Rows", &LootTableVO::m_Rows);
    c.field("category", &LootTableVO::category);
})

LootTableVO::LootTableVO() : m_Rows(rt::Array::create()) {}

} // namespace engine::vo
