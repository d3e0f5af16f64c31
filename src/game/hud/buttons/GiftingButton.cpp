/*
 * Mirrors the player's ability to give a gift in the button's enabled state, computed at
 * initialisation and again at each gift event. Without a player the button is disabled and nothing
 * is subscribed.
 */
#include "game/hud/buttons/GiftingButton.h"

#include "game/player/Player.h"
#include "gpu2d/events/Event.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

RT_DEFINE_CLASS(GiftingButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<GiftingButton>&) {})

GiftingButton::GiftingButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

GiftingButton::~GiftingButton() = default;

void GiftingButton::initVariablesInternal() {
    if (const auto& player = Player::player())
        player->addEventListener(Player::kEventGiveGift, rt::bind(this, &GiftingButton::updateGiftButton));
    // Sets the starting state, which would otherwise wait for the first event.
    checkGift();
    ButtonElement::initVariablesInternal();
}

void GiftingButton::updateGiftButton(gpu2d::events::Event&) {
    checkGift();
}

void GiftingButton::checkGift() {
    // -1: no particular friend.
    const auto& player = Player::player();
    if (player && player->canGiveGift(-1))
        enable();
    else
        disable();
}

void GiftingButton::cleanupInternal() {
    // The binding is built afresh here, so removal relies on the same object and method matching
    // the pair that was added.
    if (const auto& player = Player::player())
        player->removeEventListener(Player::kEventGiveGift, rt::bind(this, &GiftingButton::updateGiftButton));
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
