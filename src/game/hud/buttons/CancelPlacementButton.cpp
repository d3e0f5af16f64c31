/*
 * Hands a click to the HUD services, which cancel the tile selection, and hides itself once at
 * construction.
 */
#include "game/hud/buttons/CancelPlacementButton.h"

#include "game/hud/HudServices.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(CancelPlacementButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<CancelPlacementButton>&) {})

CancelPlacementButton::CancelPlacementButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

CancelPlacementButton::~CancelPlacementButton() = default;

void CancelPlacementButton::constructed() {
    ButtonElement::constructed();
    addClickFunction([this](rt::MouseEvent& event) { onClick(event); });
    // This class does not touch visibility again, so hiding the button after a cancel is up to
    // whoever showed it.
    m_Display->setVisible(false);
}

void CancelPlacementButton::onClick(rt::MouseEvent&) {
    HudServices::get().cancelTileSelect();
}

} // namespace game::hud
