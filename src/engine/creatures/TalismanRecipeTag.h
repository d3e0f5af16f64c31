#pragma once

#include "engine/defs/DefsTag.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class VectorObject;
}

namespace engine {

namespace vo {
class TimeLengthVO;
}

// One kind of talisman: the monster skill its talismans carry, its rarity,
// its weight when a recipe of its rarity is drawn, the crafting price and
// time, and the keys of its name and type texts. Its id is the recipe id of
// saved talismans, recipe progress and rewards.
class TalismanRecipeTag : public DefsTag {
    RT_DECLARE_CLASS(TalismanRecipeTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.TalismanRecipeTag";
    static constexpr std::string_view kDataKey = "TalismanManager.s_AllTalismanRecipes";

    // The icon of the recipe loot item of m_Rarity; "" when there is none.
    std::string getIconPath() const;
    // Whole seconds of m_ConstructionTime, truncated; raises a TypeError without one.
    int32_t getConstructionTimeInSeconds() const;
    // The skill's name, a blank and the text of "recipe_name".
    std::string recipeName() const;
    // The name of the skill every talisman of the recipe carries; "" without one.
    std::string skillName() const;
    // The display name of m_Rarity; "" for a rarity the catalogue lacks.
    std::string rarityName() const;

    int32_t m_SkillId = 0;
    int32_t m_Rarity = 0;
    int32_t m_RollRarity = 0;
    // 0 none, 1 locked, 2 owned but not seen, 3 owned; the player's saved
    // progress replaces the stored value once the game has loaded.
    int32_t m_ProgressStatus = 0;
    // Keys of TalismanNameTag and TalismanTypeTag records.
    std::string m_TalismanName;
    std::string m_TalismanType;
    // Of CostVO.
    std::shared_ptr<rt::VectorObject> m_Costs;
    std::shared_ptr<vo::TimeLengthVO> m_ConstructionTime;
};

} // namespace engine
