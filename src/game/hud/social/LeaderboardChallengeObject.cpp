/*
 * Turns one side of a challenge pairing into a button that opens the profile of the alliance bound
 * to it. The same class serves both sides and tells them apart by the symbol name of its display.
 * The binding is read at each call and not stored, so a rebound row opens its current alliance.
 */
#include "game/hud/social/LeaderboardChallengeObject.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/social/LeaderboardAllianceBinding.h"
#include "managers/social/vo/LeaderboardAllianceVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardChallengeObject, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<LeaderboardChallengeObject>&) {})

LeaderboardChallengeObject::LeaderboardChallengeObject(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

LeaderboardChallengeObject::~LeaderboardChallengeObject() = default;

void LeaderboardChallengeObject::constructed() {
    ButtonElement::constructed();
    setScaleWithClick(false);
    if (auto* container = getDisplayAsContainer())
        container->setMouseChildren(false);
    // The click function captures a raw this; cleanupInternal() removes it.
    addClickFunction([this](rt::MouseEvent&) { onAllianceClick(); });
}

int32_t LeaderboardChallengeObject::boundAllianceId() const {
    // Any symbol other than kRightSymbol counts as the left side. With ids 7 under "alliance" and
    // 9 under "allianceTwo", the right art gives 9 and all other art 7. onAllianceClick() makes
    // the same choice, and the two must stay in step.
    const bool right = m_Display->qualifiedClassName() == kRightSymbol;
    const auto alliance = LeaderboardAllianceBinding::alliance(getValue(right ? "allianceTwo" : "alliance"));
    return alliance ? alliance->m_Id : -1;
}

void LeaderboardChallengeObject::onAllianceClick() {
    const bool right = m_Display->qualifiedClassName() == kRightSymbol;
    if (const auto alliance = LeaderboardAllianceBinding::alliance(getValue(right ? "allianceTwo" : "alliance")))
        HudCreationManager::allianceDialog(alliance->m_Id);
}

void LeaderboardChallengeObject::cleanupInternal() {
    removeClickFunction();
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
