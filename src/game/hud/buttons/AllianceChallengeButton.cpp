/*
 * Binds the end time and the digit setting of a countdown before the base button sets up its
 * variables, and removes both before the base cleans up. The end is worked out at set-up as an
 * absolute server time.
 */
#include "game/hud/buttons/AllianceChallengeButton.h"

#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

namespace game::hud {

RT_DEFINE_CLASS(AllianceChallengeButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<AllianceChallengeButton>&) {})

AllianceChallengeButton::AllianceChallengeButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

AllianceChallengeButton::~AllianceChallengeButton() = default;

void AllianceChallengeButton::initVariablesInternal() {
    // The server time at which the next challenge starts.
    const double next = rt::num::toInt32(HudServices::get().getTimeToNextChallenge());
    // Turns the time left into a point in time: 90 left at server time 1000 gives 1090.
    const int32_t end = rt::num::toInt32(next + managers::TimeManager::getServerTime());
    addVariable(rt::Value(end), HudVariableManager::kValueTimeRemaining,
                HudVariableManager::kValueTimeRemaining);
    addVariable(rt::Value(2), HudVariableManager::kValueTimeRemainingDigits);
    ButtonElement::initVariablesInternal();
}

void AllianceChallengeButton::cleanupInternal() {
    // The removal passes the same pair of names as the addition did.
    removeVariable(HudVariableManager::kValueTimeRemaining, HudVariableManager::kValueTimeRemaining);
    removeVariable(HudVariableManager::kValueTimeRemainingDigits);
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
