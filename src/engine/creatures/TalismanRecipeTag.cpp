/*
 * Registers the recipe's fields and derives its display values on demand. Icon, skill name and
 * rarity name are looked up through their managers from the stored ids on each call, with nothing
 * cached here, so they follow whatever is installed or loaded at that moment.
 */
#include "engine/creatures/TalismanRecipeTag.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/TalismanRecipeIcons.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

namespace engine {

// Each string is the registered name and is independent of the C++ member, so renaming a member
// does not rename the field.
RT_DEFINE_CLASS(TalismanRecipeTag, "com.vexmoor.engine", DefsTag, [](auto& c) {
    c.field("m_SkillId", &TalismanRecipeTag::m_SkillId);
    c.field("m_Rarity", &TalismanRecipeTag::m_Rarity);
    c.field("m_RollRarity", &TalismanRecipeTag::m_RollRarity);
    c.field("m_ProgressStatus", &TalismanRecipeTag::m_ProgressStatus);
    c.field("m_TalismanName", &TalismanRecipeTag::m_TalismanName);
    c.field("m_TalismanType", &TalismanRecipeTag::m_TalismanType);
    c.field("m_Costs", &TalismanRecipeTag::m_Costs);
    c.field("m_ConstructionTime", &TalismanRecipeTag::m_ConstructionTime);
    // An image bound to the recipe shows its icon.
    c.reader("getIconPath", &TalismanRecipeTag::getIconPath);
})

std::string TalismanRecipeTag::getIconPath() const {
    return TalismanRecipeIcons::current().recipeIconOfRarity(m_Rarity);
}

int32_t TalismanRecipeTag::getConstructionTimeInSeconds() const {
    // Checked before the dereference below; a missing time is an error rather than zero seconds,
    // and the message carries the inherited id.
    if (!m_ConstructionTime)
        throw rt::TypeError("TalismanRecipeTag: recipe " + std::to_string(id) + " has no construction time");
    return rt::num::toInt32(m_ConstructionTime->getTotalSeconds());
}

std::string TalismanRecipeTag::recipeName() const {
    // With an unknown skill the name is empty, so the result starts with the blank.
    return skillName() + " " + managers::LocalizationManager::msg("recipe_name");
}

std::string TalismanRecipeTag::skillName() const {
    const auto skill = managers::MonsterManager::getSkill(m_SkillId);
    return skill ? skill->m_Name : std::string();
}

std::string TalismanRecipeTag::rarityName() const {
    // getRarity is handed an rt::Value, hence the wrapping of the plain int.
    const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(m_Rarity));
    return rarity ? rarity->m_Name : std::string();
}

} // namespace engine
