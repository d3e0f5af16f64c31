#include "engine/defs/loot/LootTableVO.h"

#include "engine/defs/loot/LootTableRowVO.h"
#include "utils/vo/RollDataVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(LootTableVO, "com.vexmoor.managers.vo", DefsTag, [](auto& c) {
    c.field("m_LootChance", &LootTableVO::m_LootChance);
    c.field("rollData", &LootTableVO::rollData);
    c.field("category", &LootTableVO::category);
})

LootTableVO::LootTableVO() = default;

LootTableVO::~LootTableVO() = default;

void LootTableVO::merge(const LootTableVO& other) {
    // A copy first: merging a table into itself doubles its rows once.
    const auto rows = other.m_Rows;
    m_Rows.insert(m_Rows.end(), rows.begin(), rows.end());
}

} // namespace engine::vo
