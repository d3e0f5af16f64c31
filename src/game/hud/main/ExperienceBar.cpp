/*
 * Tells the player how much experience the next level still takes. Initialisation binds the bar,
 * finds its text and subscribes to the player; an experience event asks for a redraw, which
 * rewrites or hides the text. Cleanup undoes the binding and the subscription.
 */
#include "game/hud/main/ExperienceBar.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "gpu2d/events/Event.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"

namespace game::hud {

RT_DEFINE_CLASS(ExperienceBar, "com.vexmoor.game.hud.main", HudElement,
                [](rt::ClassBuilder<ExperienceBar>&) {})

ExperienceBar::ExperienceBar(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

ExperienceBar::~ExperienceBar() = default;

void ExperienceBar::initVariablesInternal() {
    // shared_from_this needs the bar to be owned by a shared_ptr already, so this cannot move into
    // the constructor.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    m_ExpInfoText = std::dynamic_pointer_cast<HudText>(getChildElementByName("experienceRemaining"));
    if (const auto& player = Player::player())
        player->addEventListener(Player::EVENT_XP_CHANGE, rt::bind(this, &ExperienceBar::updateExpBar));
    HudElement::initVariablesInternal();
}

void ExperienceBar::updateDisplayInternal() {
    // A missing text is accepted at init and reported here, at the first redraw.
    if (!m_ExpInfoText)
        throw rt::ReferenceError("ExperienceBar: the art has no text \"experienceRemaining\"", 1009);
    const auto& player = Player::player();
    // Level 99 still shows the amount; level 100, or having no player, hides the text.
    if (player && player->level() < kExperienceBarTopLevel) {
        auto arguments = rt::Array::create();
        arguments->push(rt::Value(player->getXPToGoBeforeLevelingUp()));
        m_ExpInfoText->setText(managers::LocalizationManager::msg("exp_to_level", rt::Value(arguments)));
    } else {
        m_ExpInfoText->getDisplay()->setVisible(false);
    }
    HudElement::updateDisplayInternal();
}

void ExperienceBar::updateExpBar(gpu2d::events::Event&) {
    updateDisplay();
}

void ExperienceBar::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo);
    if (const auto& player = Player::player())
        player->removeEventListener(Player::EVENT_XP_CHANGE, rt::bind(this, &ExperienceBar::updateExpBar));
    HudElement::cleanupInternal();
}

} // namespace game::hud
