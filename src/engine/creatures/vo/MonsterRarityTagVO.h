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
namespace pugi {
class xml_node;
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

    // A record from a "rarity" element; null for a null node or one without a non-zero "id".
    static std::shared_ptr<MonsterRarityTagVO> parseXmlMonsterRarity(const pugi::xml_node& node);

    // Base times factor^(level - 1), truncated.
    int32_t calcLevelingCost(int32_t level) const;
    // The cap in percent at the player level, interpolated between the
    // levels of the table (and then kept within 0 to 100); 0 below its first
    // level, the last value above its last.
    double getBreedingCapAtPlayerLevel(int32_t playerLevel) const;
    // Whether some player level has a positive cap.
    bool canBreed() const;
    // Rarity id -> weight, moving from the low-level table to the high-level
    // one along ((level - 1) / (maxLevel - 1))^2; only positive weights, and
    // null when none is.
    std::shared_ptr<rt::Object> getOffspringRarityWeightsAtLevel(int32_t level, int32_t maxLevel) const;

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
