/*
 * Shows a rarity tab as chosen or not by moving its background clip between two labelled frames.
 * The chosen tab is kept in one static pointer shared by all tabs, and selected() turns the old
 * holder's background back before taking its place. The pointer owns nothing, so it has to be
 * cleared before its tab is gone.
 */
#include "game/hud/tournaments/LeaderboardsTournamentButton.h"

#include "game/hud/tournaments/TournamentImages.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardsTournamentButton, "com.vexmoor.game.hud.tournaments", ButtonElement,
                [](rt::ClassBuilder<LeaderboardsTournamentButton>&) {})

LeaderboardsTournamentButton::LeaderboardsTournamentButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

LeaderboardsTournamentButton::~LeaderboardsTournamentButton() {
    // A pointer left to a destroyed tab would be used by the next selected() call.
    if (s_SelectedButton == this)
        s_SelectedButton = nullptr;
}

void LeaderboardsTournamentButton::initVariablesInternal() {
    showBackground("deselected");
    ButtonElement::initVariablesInternal();
}

void LeaderboardsTournamentButton::initCompletedInternal() {
    // The bound value is kept here, and getState answers from it until the clean-up resets it.
    info = getValue("info");
    if (const auto badge = getChildElement<TournamentImages>(); badge && info.isObject())
        badge->setImage(info.get("image").toString());
    ButtonElement::initCompletedInternal();
}

int32_t LeaderboardsTournamentButton::getState() const {
    // 0 names no rarity: the list finds no players for it.
    return info.isObject() ? info.get("state").toInt32() : 0;
}

void LeaderboardsTournamentButton::selected() {
    if (s_SelectedButton == this)
        return;
    if (s_SelectedButton)
        s_SelectedButton->showBackground("deselected");
    s_SelectedButton = this;
    showBackground("selected");
}

void LeaderboardsTournamentButton::showBackground(const char* label) {
    const auto* container = getDisplayAsContainer();
    if (!container)
        return;
    auto* background = dynamic_cast<rt::MovieClip*>(container->getChildByName("buttonBg").get());
    // A background without the wanted label stays on its present frame.
    if (background && background->hasLabel(label))
        background->gotoAndStop(label);
}

std::string LeaderboardsTournamentButton::backgroundLabel() const {
    const auto* container = getDisplayAsContainer();
    if (!container)
        return {};
    const auto* background = dynamic_cast<const rt::MovieClip*>(container->getChildByName("buttonBg").get());
    return background ? background->currentFrameLabel() : std::string();
}

void LeaderboardsTournamentButton::cleanupInternal() {
    s_SelectedButton = nullptr;
    info = rt::Value();
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
