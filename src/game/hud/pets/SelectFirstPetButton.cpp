/*
 * Turns a click on a starter-pet toggle into an event naming that button, and leaves the switching
 * to the listener.
 */
#include "game/hud/pets/SelectFirstPetButton.h"

#include "engine/events/ButtonMouseEvent.h"

namespace game::hud {

RT_DEFINE_CLASS(SelectFirstPetButton, "com.vexmoor.game.hud.pets", ToggleOnOffButton,
                [](rt::ClassBuilder<SelectFirstPetButton>&) {})

SelectFirstPetButton::SelectFirstPetButton(DisplayPtr display, HudElement* parent)
    : ToggleOnOffButton(std::move(display), parent) {
    // The button owns its click function, so it never outlives the button.
    addClickFunction([this](rt::MouseEvent& event) { onSelectThisStartingPet(event); });
}

SelectFirstPetButton::~SelectFirstPetButton() = default;

void SelectFirstPetButton::onSelectThisStartingPet(rt::MouseEvent&) {
    // shared_from_this needs a shared_ptr that already owns the button, so it is called on the
    // click and not in the constructor.
    engine::ButtonMouseEvent selected(kEventOnSelectThisStartPet, shared_from_this());
    dispatchEvent(selected);
}

} // namespace game::hud
