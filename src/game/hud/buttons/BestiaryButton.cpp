/*
 * Opens the bestiary dialog on a click. The click function set in constructed() leads to
 * onClick(), which ignores the event, so a player's release and a call of trigger() have the same
 * effect.
 */
#include "game/hud/buttons/BestiaryButton.h"

#include "game/hud/HudCreationManager.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(BestiaryButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<BestiaryButton>&) {})

BestiaryButton::BestiaryButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

BestiaryButton::~BestiaryButton() = default;

void BestiaryButton::constructed() {
    ButtonElement::constructed();
    addClickFunction([this](rt::MouseEvent& event) { onClick(event); });
}

void BestiaryButton::onClick(rt::MouseEvent&) {
    HudCreationManager::bestiaryDialog();
}

} // namespace game::hud
