/*
 * Opens the store from the HUD and offers its display as a tutorial target from construction until
 * cleanup. Visibility follows the shop query through the gated base class.
 */
#include "game/hud/buttons/ShopButton.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "rt/lang/ClassRegistry.h"

#include <string_view>

namespace game::hud {

namespace {

// Shared by constructed() and cleanupInternal(), so the target is removed under the name it was
// added with.
constexpr std::string_view kShopButtonTarget = "store button";

} // namespace

RT_DEFINE_CLASS(ShopButton, "com.vexmoor.game.hud.buttons", TutorialGatedButton,
                [](rt::ClassBuilder<ShopButton>&) {})

ShopButton::ShopButton(DisplayPtr display, HudElement* parent)
    : TutorialGatedButton(std::move(display), parent) {}

ShopButton::~ShopButton() = default;

void ShopButton::constructed() {
    TutorialGatedButton::constructed();
    // The handler is static and needs no button state, so no pointer to the button is captured.
    addClickFunction(&ShopButton::onClick);
    HudServices::get().addTutorialTarget(kShopButtonTarget, m_Display);
}

bool ShopButton::allowed() const {
    return HudServices::get().showShopButton();
}

void ShopButton::onClick(rt::MouseEvent&) {
    HudCreationManager::storeDialog(rt::Value::null());
}

void ShopButton::cleanupInternal() {
    TutorialGatedButton::cleanupInternal();
    removeClickFunction();
    removeTutorialListeners();
    HudServices::get().removeTutorialTarget(kShopButtonTarget, nullptr);
}

} // namespace game::hud
