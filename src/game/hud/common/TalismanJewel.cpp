/*
 * Finds the talisman an element is about, follows it to its recipe and the recipe's rarity, and
 * tints the jewel by that rarity's place in the order. The static lookups keep no state and are
 * also used by the other talisman elements, so a change to them reaches beyond the jewel.
 */
#include "game/hud/common/TalismanJewel.h"

#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudVariableManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/ClassRegistry.h"

#include <vector>

namespace game::hud {

RT_DEFINE_CLASS(TalismanJewel, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<TalismanJewel>&) {})

TalismanJewel::TalismanPtr TalismanJewel::rewardOrSelectedTalisman(const HudElement& element) {
    // A talisman reward decides the result even when its data is null; "centerSelectItem" is
    // consulted only for other rewards or none.
    const auto reward = element.getValue(HudVariableManager::kValueReward).as<engine::RewardTag>();
    if (reward && reward->m_Type == engine::RewardTag::kRewardTypeTalisman)
        return reward->m_TalismanData;
    return element.getValue(HudVariableManager::kValueCenterSelectItem).as<tracked::TalismanDataVO>();
}

std::shared_ptr<engine::TalismanRecipeTag>
TalismanJewel::knownRecipe(const tracked::TalismanDataVO& talisman) {
    auto recipe = managers::TalismanManager::getRecipeTag(talisman.m_RecipeId);
    // Checking the rarity here lets callers look it up again without handling a missing one.
    if (!recipe || !managers::MonsterRarityManager::getRarity(rt::Value(recipe->m_Rarity)))
        return nullptr;
    return recipe;
}

int32_t TalismanJewel::recipeRarityOrder(const tracked::TalismanDataVO& talisman) {
    const auto recipe = knownRecipe(talisman);
    if (!recipe)
        return -1;
    return managers::MonsterRarityManager::getRarityOrder(
        rt::Value(managers::MonsterRarityManager::getRarity(rt::Value(recipe->m_Rarity))));
}

void TalismanJewel::updateDisplayInternal() {
    if (const TalismanPtr talisman = rewardOrSelectedTalisman(*this)) {
        // There are three outcomes: a matrix replaces the filters, no matrix clears them, and
        // isTinted set to false leaves them alone. Without a talisman the filters also stay as
        // they are.
        const Matrix* matrix = nullptr;
        bool isTinted = true;
        switch (recipeRarityOrder(*talisman)) {
        case -1:
            // An unknown rarity keeps whatever the jewel showed.
            isTinted = false;
            break;
        case 0:
            // With this matrix a pixel of red 200, green 100, blue 100 becomes 185, 135, 56: red
            // loses 15, green is 95 + 40 and blue 83 - 27.
            matrix = &s_ColorCommon;
            break;
        case 2:
            matrix = &s_ColorRare;
            break;
        case 3:
            matrix = &s_ColorElite;
            break;
        case 4:
            matrix = &s_ColorEpic;
            break;
        case 5:
            matrix = &s_ColorLegendary;
            break;
        default:
            // Uncommon, and anything rarer than the order knows, keep the art's colour.
            break;
        }
        if (matrix)
            m_Display->setFilters(
                {rt::ColorMatrixFilter::create(std::vector<double>(matrix->begin(), matrix->end()))});
        else if (isTinted)
            m_Display->setFilters({});
    }
    HudElement::updateDisplayInternal();
}

} // namespace game::hud
