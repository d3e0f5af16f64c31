/*
 * Shows the button once the player's count of completed and collected achievements reaches 1, and
 * opens the achievements dialog on a click. While the count is 0, a refresh hides the button and
 * listens on the player for the skill point event. That event drops the listener and refreshes
 * again.
 */
#include "game/hud/buttons/AchievementsButton.h"

#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "gpu2d/events/Event.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(AchievementsButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<AchievementsButton>&) {})

AchievementsButton::AchievementsButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

AchievementsButton::~AchievementsButton() = default;

void AchievementsButton::constructed() {
    ButtonElement::constructed();
    addClickFunction([this](rt::MouseEvent& event) { onClick(event); });
}

void AchievementsButton::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    const auto& player = Player::player();
    // Screens shown before a player exists (tools, loading) hold it hidden.
    if (!player) {
        m_Display->setVisible(false);
        return;
    }
    if (player->getCompletedAndCollectedAchievementsCount() < 1) {
        m_Display->setVisible(false);
        player->addEventListener(Player::EVENT_SKILLPOINT_COMPLETE,
                                 rt::bind(this, &AchievementsButton::onSkillPointComplete));
        return;
    }
    m_Display->setVisible(true);
}

void AchievementsButton::onSkillPointComplete(gpu2d::events::Event&) {
    // The listener goes before the refresh, because the refresh registers it again if the count is
    // still below 1; the other order could take away that new registration.
    if (const auto& player = Player::player())
        player->removeEventListener(Player::EVENT_SKILLPOINT_COMPLETE,
                                    rt::bind(this, &AchievementsButton::onSkillPointComplete));
    updateDisplay();
}

void AchievementsButton::onClick(rt::MouseEvent&) {
    HudCreationManager::achievementsDialog();
}

void AchievementsButton::cleanupInternal() {
    ButtonElement::cleanupInternal();
    // A button closed while still hidden may have its listener waiting on the player, which would
    // otherwise go on referring to this object.
    if (const auto& player = Player::player())
        player->removeEventListener(Player::EVENT_SKILLPOINT_COMPLETE,
                                    rt::bind(this, &AchievementsButton::onSkillPointComplete));
}

} // namespace game::hud
