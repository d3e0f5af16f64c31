/*
 * Asks the subclass's allowed() at each redraw and subscribes to the tutorial events while the
 * answer is no. An event triggers a redraw, which may show the button and end the subscription.
 * Subclasses must call removeTutorialListeners() in their cleanup, as this class does not.
 */
#include "game/hud/buttons/TutorialGatedButton.h"

#include "game/player/Player.h"
#include "gpu2d/events/Event.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"

#include <array>
#include <string_view>

namespace game::hud {

namespace {

constexpr std::array<std::string_view, 3> kTutorialGatedButtonEvents = {
    Player::kEventStartTutorial, Player::kEventUnstartTutorial, Player::kEventFinishTutorial};

} // namespace

RT_DEFINE_CLASS(TutorialGatedButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<TutorialGatedButton>&) {})

TutorialGatedButton::TutorialGatedButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

TutorialGatedButton::~TutorialGatedButton() = default;

void TutorialGatedButton::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    const bool shown = allowed();
    // Set after the base redraw, so the gate has the last word on visibility here.
    m_Display->setVisible(shown);
    // Once the button is shown, a tutorial event no longer reaches it; hiding it again takes a
    // redraw from elsewhere.
    if (shown)
        removeTutorialListeners();
    else
        addTutorialListeners();
}

void TutorialGatedButton::addTutorialListeners() {
    const auto& player = Player::player();
    // Nothing is subscribed without a player; the next redraw that finds the button held back
    // tries again.
    if (!player)
        return;
    for (std::string_view type : kTutorialGatedButtonEvents)
        player->addEventListener(type, rt::bind(this, &TutorialGatedButton::onTutorialChange));
}

void TutorialGatedButton::removeTutorialListeners() {
    const auto& player = Player::player();
    if (!player)
        return;
    for (std::string_view type : kTutorialGatedButtonEvents)
        player->removeEventListener(type, rt::bind(this, &TutorialGatedButton::onTutorialChange));
}

void TutorialGatedButton::onTutorialChange(gpu2d::events::Event&) {
    updateDisplay();
}

} // namespace game::hud
