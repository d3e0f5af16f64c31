/*
 * Makes the pet picture a button that opens the beast's information, with the handler set once in
 * the constructor and the pet looked up at each tap.
 */
#include "game/hud/social/GiftPetIcon.h"

#include "engine/creatures/Monster.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "rt/events/MouseEvent.h"

namespace game::hud {

RT_DEFINE_CLASS(GiftPetIcon, "com.vexmoor.game.hud.common", ButtonElement, [](rt::ClassBuilder<GiftPetIcon>&) {})

GiftPetIcon::GiftPetIcon(DisplayPtr display, HudElement* parent) : ButtonElement(std::move(display), parent) {
    addClickFunction([this](rt::MouseEvent& event) { showPetInfo(event); });
}

GiftPetIcon::~GiftPetIcon() = default;

void GiftPetIcon::constructed() {
    ButtonElement::constructed();
    // Set after the base has finished its own construction step.
    setScaleWithClick(false);
}

void GiftPetIcon::showPetInfo(rt::MouseEvent&) {
    // Read at tap time, so a pet bound after construction is found; with none bound the tap does
    // nothing.
    const auto monster = MonsterBinding::monster(getValue(HudVariableManager::kValuePet));
    if (!monster || getValue(HudVariableManager::kValuePetInfoOverrider).toBoolean())
        return;
    HudCreationManager::beastInfoDialog(monster->tag(), 0);
}

void GiftPetIcon::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo);
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
