#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
template <typename T> class Vector;
} // namespace rt

namespace engine::vo {
class TimeLengthVO;
}

namespace managers::vo {

// A rarity: what monsters of it sell for, produce, hold and cost to level,
// the evolution cost shares, breeding times and offspring and breeding
// tables. The name is one of the tags "common" ... "legendary", which fix
// the rarity's place in the order. The maps are plain objects whose keys
// are decimal integers.
class MonsterRarityTagVO : public rt::Object {
    RT_DECLARE_CLASS(MonsterRarityTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.MonsterRarityTagVO";

    MonsterRarityTagVO();

    int32_t m_Id = 0;
    std::string m_Name;
    int32_t m_SellPrice = 0;
    int32_t m_RunePrice = 0;
    // Lunar production per hour at level 1.
    int32_t m_LunarProductionPerHourBase = 0;
    // Added per level when no per-level table applies.
    int32_t m_LunarProductionPerHourAddlPerLevel = 0;
    // Of LunarPerLevelVO, or null.
    std::shared_ptr<rt::VectorObject> m_LunarProductionPerHourPerLevel;
    int32_t m_HabitatLunarCapacity = 0;
    int32_t m_MinTalismanCrystalSlots = 0;
    int32_t m_MaxTalismanCrystalSlots = 0;
    int32_t m_SpaceShipSlots = 0;
    // Lunar cost of levelling at level 1.
    int32_t m_LevelCostLunarBase = 0;
    // Growth factor of the levelling cost per level.
    double m_LevelCostLunarExpPerLevel = rt::num::kNaN;
    // Evolution cost share of stage 0 of three.
    double m_FirstGate = rt::num::kNaN;
    // Evolution cost share of stage 1 of three.
    double m_SecondGate = rt::num::kNaN;
    // Evolution cost share of stage 0 of two.
    double m_OnlyGate = rt::num::kNaN;
    std::shared_ptr<engine::vo::TimeLengthVO> m_BreedingTime;
    std::shared_ptr<engine::vo::TimeLengthVO> m_IncubationTime;
    // Rarity id -> weight.
    std::shared_ptr<rt::Object> m_OffspringRarityWeightsAtMinLevel;
    // Rarity id -> weight.
    std::shared_ptr<rt::Object> m_OffspringRarityWeightsAtMaxLevel;
    // Player level -> weight.
    std::shared_ptr<rt::Object> m_RuneChanceFromPlayerLevel;
    // Player level -> breeding cap in percent.
    std::shared_ptr<rt::Object> m_BreedingCapsByPlayerLevel;
};

} // namespace managers::vo
