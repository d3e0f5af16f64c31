/*
 * Ties a button to the store item bound around it. Each redraw derives visibility from the
 * binding, and a click reads the binding afresh, so no copy of the item is kept that could go
 * stale.
 */
#include "game/hud/buttons/BuyButton.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(BuyButton, "com.vexmoor.game.hud.buttons", ButtonElement, [](rt::ClassBuilder<BuyButton>&) {})

BuyButton::BuyButton(DisplayPtr display, HudElement* parent) : ButtonElement(std::move(display), parent) {}

BuyButton::~BuyButton() = default;

void BuyButton::constructed() {
    ButtonElement::constructed();
    init();
}

void BuyButton::init() {
    addClickFunction([this](rt::MouseEvent& event) { onClick(event); });
}

void BuyButton::onClick(rt::MouseEvent&) {
    const auto item = getValue(HudVariableManager::kStoreItem).as<managers::vo::StoreItemVO>();
    // A missing item becomes an explicit null value, the same argument ShopButton passes to open
    // the store on no item.
    HudCreationManager::storeDialog(item ? rt::Value(item) : rt::Value::null());
}

void BuyButton::updateDisplayInternal() {
    m_Display->setVisible(getValue(HudVariableManager::kStoreItem).as<managers::vo::StoreItemVO>() != nullptr);
    ButtonElement::updateDisplayInternal();
}

void BuyButton::cleanupInternal() {
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
