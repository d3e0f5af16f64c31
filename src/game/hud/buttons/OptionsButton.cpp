/*
 * Attaches one click handler during construction, which opens the game's options dialog. Unlike
 * the tutorial-gated buttons it makes no visibility check of its own, and it reads no binding.
 */
#include "game/hud/buttons/OptionsButton.h"

#include "game/hud/HudCreationManager.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(OptionsButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<OptionsButton>&) {})

OptionsButton::OptionsButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

OptionsButton::~OptionsButton() = default;

void OptionsButton::constructed() {
    ButtonElement::constructed();
    addClickFunction([this](rt::MouseEvent& event) { onOptionsClick(event); });
}

void OptionsButton::onOptionsClick(rt::MouseEvent&) {
    HudCreationManager::gameOptionsDialog();
}

} // namespace game::hud
