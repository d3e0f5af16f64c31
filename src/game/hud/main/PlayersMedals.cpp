/*
 * Shows or hides the medals according to whether the player may raid, decided again at each
 * redraw. A redraw that finds raids locked registers for the level-up event, whose handler
 * redraws; the redraw that finds them open drops the listener. Clean-up drops it too.
 */
#include "game/hud/main/PlayersMedals.h"

#include "game/player/Player.h"
#include "gpu2d/events/Event.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(PlayersMedals, "com.vexmoor.game.hud.main", HudElement,
                [](rt::ClassBuilder<PlayersMedals>&) {})

PlayersMedals::PlayersMedals(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

PlayersMedals::~PlayersMedals() = default;

void PlayersMedals::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    const auto& player = Player::player();
    // Screens shown before a player exists (tools, loading) hold the medals hidden.
    const bool raids = player && player->canPvP();
    m_Display->setVisible(raids);
    if (!player)
        return;
    // Adding and removing build the listener anew, so removal relies on two binds of the same
    // object and method comparing equal.
    const auto listener = rt::bind(this, &PlayersMedals::onPlayerLevel);
    if (raids)
        player->removeEventListener(Player::EVENT_LEVELED_UP, listener);
    else
        player->addEventListener(Player::EVENT_LEVELED_UP, listener);
}

void PlayersMedals::onPlayerLevel(gpu2d::events::Event&) {
    updateDisplay();
}

void PlayersMedals::cleanupInternal() {
    if (const auto& player = Player::player())
        player->removeEventListener(Player::EVENT_LEVELED_UP, rt::bind(this, &PlayersMedals::onPlayerLevel));
    HudElement::cleanupInternal();
}

} // namespace game::hud
