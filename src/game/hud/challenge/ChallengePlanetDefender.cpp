/*
 * Binds the button to itself as the variable "info" and registers getHudIcon as a reader, which
 * goes from the "friend" value through that member's alliance id to the alliance's icon path.
 */
#include "game/hud/challenge/ChallengePlanetDefender.h"

#include "game/hud/FriendsInfoBinding.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/social/FriendsInfoVO.h"

namespace game::hud {

RT_DEFINE_CLASS(ChallengePlanetDefender, "com.vexmoor.game.hud.common", ButtonElement,
                [](rt::ClassBuilder<ChallengePlanetDefender>& c) {
                    c.reader("getHudIcon", &ChallengePlanetDefender::getHudIcon);
                })

ChallengePlanetDefender::ChallengePlanetDefender(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

ChallengePlanetDefender::~ChallengePlanetDefender() = default;

void ChallengePlanetDefender::constructed() {
    // The base runs first, so the click scaling it may set up is switched off afterwards.
    ButtonElement::constructed();
    setScaleWithClick(false);
}

void ChallengePlanetDefender::initVariablesInternal() {
    // shared_from_this needs a shared_ptr that already owns the element, so this cannot move into
    // the constructor. cleanupInternal removes the variable under the same name.
    addVariable(rt::Value(shared_from_this()), "info");
    ButtonElement::initVariablesInternal();
}

std::string ChallengePlanetDefender::getHudIcon() const {
    const auto defender = FriendsInfoBinding::member(getValue("friend"));
    if (!defender)
        return "";
    // A lookup of an alliance not cached asks the server, so a later redraw finds it.
    const auto alliance = managers::AllianceManager::getCachedAlliance(defender->allianceId);
    return alliance ? alliance->getIconFilename() : std::string();
}

void ChallengePlanetDefender::cleanupInternal() {
    removeVariable("info");
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
