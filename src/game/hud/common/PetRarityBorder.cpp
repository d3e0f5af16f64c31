/*
 * Sends the border clip to the frame that matches a species' rarity. The first border built fills
 * the static texts that all borders share, and each update compares the rarity's own text with
 * them to find the frame label. The texts therefore have to be in the same language as the rarity
 * records.
 */
#include "game/hud/common/PetRarityBorder.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/ClassRegistry.h"

#include <array>
#include <string_view>
#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(PetRarityBorder, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<PetRarityBorder>&) {})

PetRarityBorder::PetRarityBorder(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {
    // The "common" text doubles as the mark that all six are loaded. They stay as first read until
    // resetNames clears them.
    if (!kNameOfCommon.empty())
        return;
    kNameOfCommon = managers::LocalizationManager::msg("common");
    kNameOfUncommon = managers::LocalizationManager::msg("uncommon");
    kNameOfRare = managers::LocalizationManager::msg("rare");
    kNameOfElite = managers::LocalizationManager::msg("elite");
    kNameOfEpic = managers::LocalizationManager::msg("epic");
    kNameOfLegendary = managers::LocalizationManager::msg("legendary");
}

void PetRarityBorder::resetNames() {
    for (std::string* name :
         {&kNameOfCommon, &kNameOfUncommon, &kNameOfRare, &kNameOfElite, &kNameOfEpic, &kNameOfLegendary})
        name->clear();
}

void PetRarityBorder::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    auto* clip = dynamic_cast<rt::MovieClip*>(m_Display.get());
    if (!clip)
        return;
    const auto pet = MonsterBinding::monster(getValue(HudVariableManager::kValuePet));
    const auto boundSpecies = getValue(HudVariableManager::kValueMonsterTag).as<engine::MonsterTag>();
    // The override is tested before the species, so it wins even when a pet is bound.
    if (getValue(HudVariableManager::kValueOverride).toBoolean()) {
        clip->gotoAndStop("none");
        return;
    }
    const auto species = pet ? pet->tag() : boundSpecies;
    if (!species) {
        clip->gotoAndStop("none");
        return;
    }
    const auto rarity = species->rarity();
    // A species without a rarity leaves the clip on the frame it already had, unlike a missing
    // species, which selects "none".
    if (!rarity)
        return;
    const std::array<std::pair<const std::string*, std::string_view>, 6> frames = {{
        {&kNameOfCommon, "common"},
        {&kNameOfUncommon, "uncommon"},
        {&kNameOfRare, "rare"},
        {&kNameOfElite, "elite"},
        {&kNameOfEpic, "epic"},
        {&kNameOfLegendary, "legendary"},
    }};
    // The first equal text wins, and a rarity text that matches none of the six leaves the frame
    // unchanged.
    for (const auto& [name, frame] : frames) {
        if (*name == rarity->m_Name) {
            clip->gotoAndStop(frame);
            return;
        }
    }
}

} // namespace game::hud
