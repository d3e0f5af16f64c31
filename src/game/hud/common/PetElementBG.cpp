/*
 * Picks the background frame of a portrait by the element of its pet or species on every display
 * update, and does nothing more when the art is no movie clip. The tests run from strongest to
 * weakest: the override, then a missing pet and species, then an unknown element, and last whether
 * the art has a colour for the element's name.
 */
#include "game/hud/common/PetElementBG.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/ClassRegistry.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace game::hud {

namespace {

constexpr std::string_view kPetElementBGNone = "none";
// The elements the art has a colour for.
constexpr std::array<std::string_view, 6> kPetElementBGColours = {"snow",  "flame",     "flora",
                                                                  "terra", "lightning", "aquatic"};

} // namespace

RT_DEFINE_CLASS(PetElementBG, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<PetElementBG>&) {})

void PetElementBG::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    auto* clip = dynamic_cast<rt::MovieClip*>(m_Display.get());
    if (!clip)
        return;
    const auto pet = MonsterBinding::monster(getValue(HudVariableManager::kValuePet));
    const auto species = getValue(HudVariableManager::kValueMonsterTag).as<engine::MonsterTag>();
    if (getValue(HudVariableManager::kValueOverride).toBoolean()) {
        clip->gotoAndStop(kPetElementBGNone);
        return;
    }
    if (!pet && !species) {
        clip->gotoAndStop(kPetElementBGNone);
        return;
    }
    // The check above leaves at least one of the two, so species is set whenever pet is null.
    const int32_t elementId = pet ? pet->getElementId() : species->getElementId();
    const auto element = managers::ElementManager::getElement(rt::Value(elementId));
    if (!element) {
        clip->gotoAndStop(kPetElementBGNone);
        return;
    }
    // A name outside the list has no colour in the art, so the jump is skipped.
    if (std::find(kPetElementBGColours.begin(), kPetElementBGColours.end(), element->m_Name) !=
        kPetElementBGColours.end())
        clip->gotoAndStop(std::string_view(element->m_Name));
}

} // namespace game::hud
