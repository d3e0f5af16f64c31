/*
 * Gives the tutorial gate a visibility query and a click that opens the leaderboards dialog;
 * showing, hiding and listening stay in the base class.
 */
#include "game/hud/buttons/LeaderboardsButton.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardsButton, "com.vexmoor.game.hud.buttons", TutorialGatedButton,
                [](rt::ClassBuilder<LeaderboardsButton>&) {})

LeaderboardsButton::LeaderboardsButton(DisplayPtr display, HudElement* parent)
    : TutorialGatedButton(std::move(display), parent) {}

LeaderboardsButton::~LeaderboardsButton() = default;

void LeaderboardsButton::constructed() {
    TutorialGatedButton::constructed();
    addClickFunction([this](rt::MouseEvent& event) { onClick(event); });
}

bool LeaderboardsButton::allowed() const {
    // The same query as in FriendsButton, so both buttons are held back by one condition.
    return HudServices::get().showSocialButton();
}

void LeaderboardsButton::onClick(rt::MouseEvent&) {
    HudCreationManager::leaderboardsDialog();
}

void LeaderboardsButton::cleanupInternal() {
    // Needed for a button closed while hidden, when the tutorial events are still subscribed.
    removeTutorialListeners();
    removeClickFunction();
    TutorialGatedButton::cleanupInternal();
}

} // namespace game::hud
