/*
 * Hides the "newIndicator" child of a store tab button at construction; its other behaviour comes
 * from ButtonElement.
 */
#include "game/hud/store/StoreTabButton.h"

#include "art/SymbolInstance.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(StoreTabButton, "com.vexmoor.game.hud.store", ButtonElement,
                [](rt::ClassBuilder<StoreTabButton>&) {})

StoreTabButton::StoreTabButton(DisplayPtr display, HudElement* parent) : ButtonElement(std::move(display), parent) {}

StoreTabButton::~StoreTabButton() = default;

void StoreTabButton::constructed() {
    ButtonElement::constructed();
    // Art built from another symbol is left as it is, even if it has a child of that name.
    if (!art::isSymbol(m_Display.get(), "StoreTabButtonMC"))
        return;
    if (auto* container = getDisplayAsContainer()) {
        // Art without the marker is accepted.
        if (const auto marker = container->getChildByName("newIndicator"))
            marker->setVisible(false);
    }
}

} // namespace game::hud
