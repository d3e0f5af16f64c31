/*
 * Chooses a talisman from the reward, the selection or the pet, and shows the art frame named
 * after its recipe's type. The recipe comes through TalismanJewel::knownRecipe, so a talisman with
 * an unknown recipe or rarity is treated like none and the symbol is hidden.
 */
#include "game/hud/common/TalismanSymbols.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/TalismanJewel.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/ClassRegistry.h"

#include <string>

namespace game::hud {

RT_DEFINE_CLASS(TalismanSymbols, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<TalismanSymbols>&) {})

TalismanSymbols::TalismanSymbols(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {
    // The first frame until a talisman says otherwise.
    if (auto* clip = dynamic_cast<rt::MovieClip*>(m_Display.get()))
        clip->gotoAndStop(0);
}

void TalismanSymbols::updateDisplayInternal() {
    TalismanJewel::TalismanPtr talisman;
    const auto reward = getValue(HudVariableManager::kValueReward).as<engine::RewardTag>();
    if (reward && reward->m_Type == engine::RewardTag::kRewardTypeTalisman) {
        talisman = reward->m_TalismanData;
    } else {
        // The raw value is tested before the cast: something bound here that is not a talisman
        // leaves the result null and hides the symbol, without falling back to the pet.
        const rt::Value selected = getValue(HudVariableManager::kValueCenterSelectItem);
        if (!selected.isNullish()) {
            talisman = selected.as<tracked::TalismanDataVO>();
        } else if (const auto pet = MonsterBinding::monster(getValue(HudVariableManager::kValuePet))) {
            talisman = pet->getEquipedTalisman();
        }
    }

    // A talisman whose recipe, or recipe rarity, the data lacks has no type.
    const auto recipe = talisman ? TalismanJewel::knownRecipe(*talisman) : nullptr;
    const std::string type = recipe ? recipe->m_TalismanType : std::string();
    if (type.empty() || type == kElementalType) {
        m_Display->setVisible(false);
    } else {
        m_Display->setVisible(true);
        // The type serves directly as the frame label, so the art needs a label for every type
        // that is to be shown.
        if (auto* clip = dynamic_cast<rt::MovieClip*>(m_Display.get()))
            clip->gotoAndStop(std::string_view(type));
    }
    HudElement::updateDisplayInternal();
}

} // namespace game::hud
