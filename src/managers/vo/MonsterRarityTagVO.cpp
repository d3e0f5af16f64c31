/*
 * Registers the fields of a monster rarity by name and sets up its four lookup maps. Construction
 * creates the maps empty, and the registered names then give access to them and to the plain
 * numbers, the per-level table and the two durations. No calculation on these values happens here.
 */
#include "managers/vo/MonsterRarityTagVO.h"

#include "engine/vo/TimeLengthVO.h"
#include "rt/lang/Vector.h"

namespace managers::vo {

// Each instance gets four objects of its own, so filling one rarity's map cannot change another's,
// and a lookup on a new rarity meets an empty map instead of a null pointer.
MonsterRarityTagVO::MonsterRarityTagVO()
    : m_OffspringRarityWeightsAtMinLevel(rt::Object::create()),
      m_OffspringRarityWeightsAtMaxLevel(rt::Object::create()),
      m_RuneChanceFromPlayerLevel(rt::Object::create()), m_BreedingCapsByPlayerLevel(rt::Object::create()) {}

RT_DEFINE_CLASS(MonsterRarityTagVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &MonsterRarityTagVO::m_Id);
    c.field("m_Name", &MonsterRarityTagVO::m_Name);
    c.field("m_SellPrice", &MonsterRarityTagVO::m_SellPrice);
    c.field("m_RunePrice", &MonsterRarityTagVO::m_RunePrice);
    c.field("m_LunarProductionPerHourBase", &MonsterRarityTagVO::m_LunarProductionPerHourBase);
    c.field("m_LunarProductionPerHourAddlPerLevel",
            &MonsterRarityTagVO::m_LunarProductionPerHourAddlPerLevel);
    // Unlike the four maps, this pointer is not set by the constructor and stays null until a
    // table is assigned.
    c.field("m_LunarProductionPerHourPerLevel", &MonsterRarityTagVO::m_LunarProductionPerHourPerLevel);
    c.field("m_HabitatLunarCapacity", &MonsterRarityTagVO::m_HabitatLunarCapacity);
    c.field("m_MinTalismanCrystalSlots", &MonsterRarityTagVO::m_MinTalismanCrystalSlots);
    c.field("m_MaxTalismanCrystalSlots", &MonsterRarityTagVO::m_MaxTalismanCrystalSlots);
    c.field("m_SpaceShipSlots", &MonsterRarityTagVO::m_SpaceShipSlots);
    c.field("m_LevelCostLunarBase", &MonsterRarityTagVO::m_LevelCostLunarBase);
    // Starts as NaN, as do the three gate shares below, so arithmetic with an unassigned value
    // gives NaN, while an unassigned int field would quietly count as 0.
    c.field("m_LevelCostLunarExpPerLevel", &MonsterRarityTagVO::m_LevelCostLunarExpPerLevel);
    c.field("m_FirstGate", &MonsterRarityTagVO::m_FirstGate);
    c.field("m_SecondGate", &MonsterRarityTagVO::m_SecondGate);
    c.field("m_OnlyGate", &MonsterRarityTagVO::m_OnlyGate);
    // This and m_IncubationTime start as null pointers, so a rarity without a duration differs
    // from one whose duration is zero.
    c.field("m_BreedingTime", &MonsterRarityTagVO::m_BreedingTime);
    c.field("m_IncubationTime", &MonsterRarityTagVO::m_IncubationTime);
    c.field("m_OffspringRarityWeightsAtMinLevel", &MonsterRarityTagVO::m_OffspringRarityWeightsAtMinLevel);
    c.field("m_OffspringRarityWeightsAtMaxLevel", &MonsterRarityTagVO::m_OffspringRarityWeightsAtMaxLevel);
    c.field("m_RuneChanceFromPlayerLevel", &MonsterRarityTagVO::m_RuneChanceFromPlayerLevel);
    c.field("m_BreedingCapsByPlayerLevel", &MonsterRarityTagVO::m_BreedingCapsByPlayerLevel);
})

} // namespace managers::vo
