/*
 * Switches between two states by moving listeners. Without a shield the display is hidden and the
 * element waits for the player's shield event; that event swaps the wait for the second timer,
 * whose ticks redraw. The redraw finds the shield gone once it has ended and goes back to waiting.
 */
#include "game/hud/main/HudShieldTimer.h"

#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "gpu2d/events/Event.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>

namespace game::hud {

namespace {

constexpr const char* kHudShieldTimerTick = "timer";

} // namespace

RT_DEFINE_CLASS(HudShieldTimer, "com.vexmoor.game.hud.main", HudElement,
                [](rt::ClassBuilder<HudShieldTimer>&) {})

HudShieldTimer::HudShieldTimer(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

HudShieldTimer::~HudShieldTimer() = default;

void HudShieldTimer::constructed() {
    HudElement::constructed();
    m_TimerText = getChildElement<HudText>();
}

void HudShieldTimer::updateDisplayInternal() {
    const auto& player = Player::player();
    if (player && player->hasShield()) {
        m_Display->setVisible(true);
        if (!m_TimerText)
            return;
        // An end time already past is clamped to 0, and fractions are dropped: 125.9 seconds left
        // is formatted as 125.
        const double left = std::max(0.0, managers::TimeManager::timeUntilSTS(player->getShieldEndTime()));
        m_TimerText->setText(managers::TimeManager::secsToString(std::trunc(left), 2, 0));
        // Reached again on later ticks, so it relies on a repeated equal listener counting once.
        listenToSecondTimer(true);
        return;
    }
    m_Display->setVisible(false);
    listenForShield(true);
    listenToSecondTimer(false);
}

void HudShieldTimer::onSecondTimerTick(rt::Event&) {
    updateDisplay();
}

// Does not redraw by itself: the display turns visible at the next tick of the timer.
void HudShieldTimer::onAddShieldTime(gpu2d::events::Event&) {
    listenForShield(false);
    listenToSecondTimer(true);
}

void HudShieldTimer::cleanupInternal() {
    HudElement::cleanupInternal();
    listenForShield(false);
    listenToSecondTimer(false);
}

void HudShieldTimer::listenToSecondTimer(bool on) {
    // With no timer the call does nothing, for adding and removing alike.
    const auto& timer = managers::TimeManager::secondTimer();
    if (!timer)
        return;
    const auto listener = rt::bind(this, &HudShieldTimer::onSecondTimerTick);
    if (on)
        timer->addEventListener(kHudShieldTimerTick, listener);
    else
        timer->removeEventListener(kHudShieldTimerTick, listener);
}

void HudShieldTimer::listenForShield(bool on) {
    const auto& player = Player::player();
    if (!player)
        return;
    const auto listener = rt::bind(this, &HudShieldTimer::onAddShieldTime);
    if (on)
        player->addEventListener(Player::kEventAddShieldTime, listener);
    else
        player->removeEventListener(Player::kEventAddShieldTime, listener);
}

} // namespace game::hud
