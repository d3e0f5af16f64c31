/*
 * Registers a stored row's reward and its five numbers, and starts those numbers as NaN rather
 * than 0. NaN compares unequal to everything, itself included, so finding a number that was never
 * set takes an isnan check.
 */
#include "engine/defs/loot/LootTableRowPrius.h"

#include "engine/defs/loot/RewardTag.h"
#include "rt/lang/Num.h"

namespace engine::vo {

RT_DEFINE_CLASS(LootTableRowPrius, "com.vexmoor.managers", rt::Object, [](auto& c) {
    c.field("m_RewardTag", &LootTableRowPrius::m_RewardTag);
    c.field("m_Min", &LootTableRowPrius::m_Min);
    c.field("m_Max", &LootTableRowPrius::m_Max);
    c.field("m_Chance", &LootTableRowPrius::m_Chance);
    c.field("m_Rarity", &LootTableRowPrius::m_Rarity);
    c.field("m_TableMultiplier", &LootTableRowPrius::m_TableMultiplier);
})

LootTableRowPrius::LootTableRowPrius()
    : m_Min(rt::num::kNaN), m_Max(rt::num::kNaN), m_Chance(rt::num::kNaN), m_Rarity(rt::num::kNaN),
      m_TableMultiplier(rt::num::kNaN) {}

} // namespace engine::vo
