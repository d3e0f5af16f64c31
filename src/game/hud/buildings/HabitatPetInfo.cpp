/*
 * Refreshes one panel from the pet bound to it, and hides the whole panel when there is none.
 * Breeding or fusion puts up a status text and hides the production and boost parts; the pet's
 * overdrive or passive state then picks the boost text, or hides the boost. The file-local helpers
 * find children by name and ignore a name they cannot find.
 */
#include "game/hud/buildings/HabitatPetInfo.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/HudText.h"
#include "managers/buildings/QuantumManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/text/TextField.h"

namespace game::hud {

RT_DEFINE_CLASS(HabitatPetInfo, "com.vexmoor.game.hud.buildings", HudElement,
                [](rt::ClassBuilder<HabitatPetInfo>&) {})

namespace {

void habitatPetInfoHide(const HudElement& panel, std::string_view name) {
    if (const auto child = panel.getChildElementByName(name)) {
        child->getDisplay()->setVisible(false);
        return;
    }
    // The line is plain art, not an element.
    if (auto* container = panel.getDisplayAsContainer()) {
        if (const auto display = container->getChildByName(name))
            display->setVisible(false);
    }
}

// Sets a text centred; its visibility stays as it is.
void habitatPetInfoCentre(const HudElement& panel, std::string_view name, std::string_view key) {
    const auto text = std::dynamic_pointer_cast<HudText>(panel.getChildElementByName(name));
    if (!text)
        return;
    text->setText(managers::LocalizationManager::msg(key));
    text->textField()->setAutoSize("center");
}

} // namespace

HabitatPetInfo::~HabitatPetInfo() = default;

void HabitatPetInfo::hideLunarBoost() {
    // The four parts are hidden together, so no plus sign or line is left standing beside a
    // missing boost.
    for (const char* name : {"pet$lunarProductionBoostPerHour", "plusSymbol", "lunarBoost", "whiteLine"})
        habitatPetInfoHide(*this, name);
}

void HabitatPetInfo::updateDisplayInternal() {
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    if (!pet) {
        m_Display->setVisible(false);
        return;
    }
    // Undoes the hiding done by an earlier refresh that found no pet.
    m_Display->setVisible(true);
    const int32_t status = pet->canHarvest();
    if (status == engine::Pet::kPetStatusInBreeding || status == engine::Pet::kPetStatusInFusion) {
        habitatPetInfoCentre(*this, "statusInfo",
                             status == engine::Pet::kPetStatusInBreeding ? "breedinginfo_in_breeding"
                                                                         : "fusioninfo_in_fusion");
        habitatPetInfoHide(*this, "pet$lunarProductionPerHour");
        hideLunarBoost();
    }
    // This also runs for a breeding or fusing pet: its boost text may be set, but it stays hidden
    // because centring does not touch visibility. Overdrive is tested first, so it wins if both
    // states hold.
    if (managers::QuantumManager::isInOverdrive(pet))
        habitatPetInfoCentre(*this, "lunarBoost", "lunar_boost_overdrive");
    else if (managers::QuantumManager::isInPassive(pet))
        habitatPetInfoCentre(*this, "lunarBoost", "lunar_boost_passive");
    else
        hideLunarBoost();
}

} // namespace game::hud
