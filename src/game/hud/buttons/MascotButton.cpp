/*
 * Opens the window of the alliance whose id a virtual getter supplies, so a subclass need only
 * override that getter.
 */
#include "game/hud/buttons/MascotButton.h"

#include "game/hud/HudCreationManager.h"
#include "rt/events/MouseEvent.h"

namespace game::hud {

RT_DEFINE_CLASS(MascotButton, "com.vexmoor.game.hud.buttons", ButtonElement, [](rt::ClassBuilder<MascotButton>&) {})

MascotButton::MascotButton(DisplayPtr display, HudElement* parent) : ButtonElement(std::move(display), parent) {
    // The getter is reached at click time, not here, so a subclass's override is used although
    // this is the base constructor.
    addClickFunction([this](rt::MouseEvent& event) { onClick(event); });
}

MascotButton::~MascotButton() = default;

void MascotButton::constructed() {
    ButtonElement::constructed();
    setScaleWithClick(false);
}

int32_t MascotButton::getAllianceId() const {
    return 0;
}

void MascotButton::onClick(rt::MouseEvent&) {
    // Asked again because the id may have changed since the redraw that enabled the button.
    const int32_t allianceId = getAllianceId();
    if (allianceId > 0)
        HudCreationManager::allianceDialog(allianceId);
}

void MascotButton::updateDisplayInternal() {
    setEnabled(getAllianceId() > 0);
    ButtonElement::updateDisplayInternal();
}

void MascotButton::cleanupInternal() {
    removeClickFunction();
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
