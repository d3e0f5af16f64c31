/*
 * Gives the tutorial gate its two specifics: the service query that decides visibility and the
 * click that opens the friends dialog.
 */
#include "game/hud/buttons/FriendsButton.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(FriendsButton, "com.vexmoor.game.hud.buttons", TutorialGatedButton,
                [](rt::ClassBuilder<FriendsButton>&) {})

FriendsButton::FriendsButton(DisplayPtr display, HudElement* parent)
    : TutorialGatedButton(std::move(display), parent) {}

FriendsButton::~FriendsButton() = default;

void FriendsButton::constructed() {
    TutorialGatedButton::constructed();
    addClickFunction([this](rt::MouseEvent& event) { onClick(event); });
}

bool FriendsButton::allowed() const {
    return HudServices::get().showSocialButton();
}

void FriendsButton::onClick(rt::MouseEvent&) {
    HudCreationManager::friendsDialog();
}

void FriendsButton::cleanupInternal() {
    // TutorialGatedButton has no cleanup of its own for these listeners, and a button closed while
    // still hidden has them attached to the player.
    removeTutorialListeners();
    removeClickFunction();
    TutorialGatedButton::cleanupInternal();
}

} // namespace game::hud
