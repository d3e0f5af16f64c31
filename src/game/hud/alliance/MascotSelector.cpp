/*
 * Makes a pet icon that opens the light info dialog for its bound pet when tapped. The click
 * function is set in the constructor, so a list that wraps the icon can put its own in place
 * afterwards.
 */
#include "game/hud/alliance/MascotSelector.h"

#include "engine/creatures/Monster.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "rt/events/MouseEvent.h"

namespace game::hud {

RT_DEFINE_CLASS(MascotSelector, "com.vexmoor.game.hud.common", ButtonElement,
                [](rt::ClassBuilder<MascotSelector>&) {})

MascotSelector::MascotSelector(DisplayPtr display, HudElement* parent) : ButtonElement(std::move(display), parent) {
    addClickFunction([this](rt::MouseEvent& event) { showPetInfo(event); });
}

MascotSelector::~MascotSelector() = default;

void MascotSelector::constructed() {
    ButtonElement::constructed();
    // After the button's own set-up, which measures the art at its placed scale.
    setScaleWithClick(false);
}

// The pet and the override flag are read at tap time, so a later rebind counts. Without a monster,
// or with the flag true, the tap does nothing.
void MascotSelector::showPetInfo(rt::MouseEvent&) {
    const auto monster = MonsterBinding::monster(getValue(HudVariableManager::kValuePet));
    if (!monster || getValue(HudVariableManager::kValuePetInfoOverrider).toBoolean())
        return;
    HudCreationManager::petInfoLightDialog(monster);
}

void MascotSelector::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo);
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
