/*
 * Fills one row of an alliance list from two bound values, the alliance and the state of the list.
 * Each display update reads both again, so a row bound to another alliance shows the new one. The
 * state decides which number is shown and whether the medal icon is visible, while name and motto
 * are written whatever the state.
 */
#include "game/hud/social/LeaderboardAllianceObject.h"

#include "engine/app/LocalizationManager.h"
#include "engine/util/Utils.h"
#include "game/hud/common/HudText.h"
#include "game/hud/social/LeaderboardAllianceBinding.h"
#include "game/hud/social/LeaderboardsAllianceScrollCollection.h"
#include "managers/social/vo/LeaderboardAllianceVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/Array.h"

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardAllianceObject, "com.vexmoor.game.hud.social", HudElement,
                [](rt::ClassBuilder<LeaderboardAllianceObject>&) {})

LeaderboardAllianceObject::LeaderboardAllianceObject(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

LeaderboardAllianceObject::~LeaderboardAllianceObject() = default;

void LeaderboardAllianceObject::constructed() {
    HudElement::constructed();
    if (auto* container = getDisplayAsContainer())
        container->setMouseChildren(false);
}

void LeaderboardAllianceObject::initVariablesInternal() {
    // Read already at initialisation so that alliance() can answer before the first display
    // update, which reads the binding afresh.
    m_HoldAlliance = LeaderboardAllianceBinding::alliance(getValue("alliance"));
    HudElement::initVariablesInternal();
}

void LeaderboardAllianceObject::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    const rt::Value info = getValue("info");
    // -1 stands for no state bound, so a missing value is not converted into a number that could
    // pass for a real state.
    const int32_t state = info.isNullish() ? -1 : info.toInt32();
    m_ShownValueText = std::dynamic_pointer_cast<HudText>(getChildElementByName("shownValue"));
    m_HoldAlliance = LeaderboardAllianceBinding::alliance(getValue("alliance"));
    // The held alliance is replaced before this test, so alliance() turns null once the binding is
    // gone, while the texts keep what they last showed.
    if (!m_HoldAlliance)
        return;
    const auto* container = getDisplayAsContainer();
    const auto medal = container ? container->getChildByName("medal") : nullptr;
    if (m_ShownValueText) {
        // The occupations state shows m_ChallengesWon inside a localised message, the medals state
        // the bare m_Trophies. In any other state the value text and the medal stay as they were.
        if (state == LeaderboardsAllianceScrollCollection::kPlayerLeaderboardStateOccupation) {
            if (medal)
                medal->setVisible(false);
            auto parameters = rt::Array::create();
            // The count enters the message as text that is already formatted, as the single entry
            // of the parameter array.
            parameters->push(rt::Value(engine::Utils::numberWithCommas(m_HoldAlliance->m_ChallengesWon)));
            m_ShownValueText->setStartText(
                managers::LocalizationManager::msg("leaderboard_alliance_wins", rt::Value(parameters)));
        } else if (state == LeaderboardsAllianceScrollCollection::kPlayerLeaderboardStateMedals) {
            if (medal)
                medal->setVisible(true);
            m_ShownValueText->setStartText(engine::Utils::numberWithCommas(m_HoldAlliance->m_Trophies));
        }
    }
    if (const auto name = std::dynamic_pointer_cast<HudText>(getChildElementByName("allianceName")))
        name->setStartText(m_HoldAlliance->m_Name);
    if (const auto motto = std::dynamic_pointer_cast<HudText>(getChildElementByName("allianceMotto")))
        motto->setStartText(m_HoldAlliance->m_Description);
}

void LeaderboardAllianceObject::cleanupInternal() {
    m_HoldAlliance = nullptr;
    m_ShownValueText = nullptr;
    HudElement::cleanupInternal();
}

} // namespace game::hud
