/*
 * Runs a leaderboard page on which three sort buttons drive one scrolling list. Initialisation
 * finds the buttons and the list among the children by symbol; from then on each click goes
 * through selectSort(), which relabels the buttons and then hands the list its new state. Showing
 * or hiding the page switches the list on or off together with the display. If the list is absent,
 * the buttons still change their labels.
 */
#include "game/hud/social/LeaderboardAllianceInfos.h"

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/social/LeaderboardSortButton.h"
#include "game/hud/social/LeaderboardsAllianceScrollCollection.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardAllianceInfos, "com.vexmoor.game.hud.social", HudElement,
                [](rt::ClassBuilder<LeaderboardAllianceInfos>&) {})

LeaderboardAllianceInfos::~LeaderboardAllianceInfos() = default;

void LeaderboardAllianceInfos::initVariablesInternal() {
    m_TopMedalsButton = leaderboardChildBySymbol<ButtonElement>(m_Children, kMedalsButtonSymbol);
    m_TotalOccupationsButton = leaderboardChildBySymbol<ButtonElement>(m_Children, kOccupationButtonSymbol);
    m_ChallengeStatusButton = leaderboardChildBySymbol<ButtonElement>(m_Children, kChallengeButtonSymbol);
    m_LeaderboardsAllianceScrollCollection =
        leaderboardChildBySymbol<LeaderboardsAllianceScrollCollection>(m_Children, kListSymbol);
    // The click functions capture a raw this, so cleanupInternal() has to take them off again.
    // Only labels are set here and no setNewList() is sent: a different starting label would also
    // need the list's starting state changed.
    if (m_TopMedalsButton) {
        m_TopMedalsButton->addClickFunction([this](rt::MouseEvent&) { onMedalsClick(); });
        showLeaderboardSortLabel(m_TopMedalsButton, "selected");
    }
    if (m_TotalOccupationsButton) {
        m_TotalOccupationsButton->addClickFunction([this](rt::MouseEvent&) { onOccupationClick(); });
        showLeaderboardSortLabel(m_TotalOccupationsButton, "deselected");
    }
    if (m_ChallengeStatusButton) {
        m_ChallengeStatusButton->addClickFunction([this](rt::MouseEvent&) { onChallengeStatusClick(); });
        showLeaderboardSortLabel(m_ChallengeStatusButton, "deselected");
    }
    HudElement::initVariablesInternal();
}

void LeaderboardAllianceInfos::selectSort(const std::shared_ptr<ButtonElement>& selected, int32_t state) {
    // Buttons are matched by pointer identity: a click on occupations labels the three deselected,
    // selected, deselected in this order. A missing button is passed on as null, which
    // showLeaderboardSortLabel() must accept.
    for (const auto& button : {m_TopMedalsButton, m_TotalOccupationsButton, m_ChallengeStatusButton})
        showLeaderboardSortLabel(button, button == selected ? "selected" : "deselected");
    if (m_LeaderboardsAllianceScrollCollection)
        m_LeaderboardsAllianceScrollCollection->setNewList(state);
}

void LeaderboardAllianceInfos::onMedalsClick() {
    selectSort(m_TopMedalsButton, LeaderboardsAllianceScrollCollection::kPlayerLeaderboardStateMedals);
}

void LeaderboardAllianceInfos::onOccupationClick() {
    selectSort(m_TotalOccupationsButton, LeaderboardsAllianceScrollCollection::kPlayerLeaderboardStateOccupation);
}

void LeaderboardAllianceInfos::onChallengeStatusClick() {
    selectSort(m_ChallengeStatusButton, LeaderboardsAllianceScrollCollection::kPlayerLeaderboardStateChallengeStatus);
}

// Enables the list and shows the page as a pair, mirrored by deselectAllianceInfos(). Neither
// touches the button labels, so the page comes back with the same sort marked as when it was
// hidden.
void LeaderboardAllianceInfos::selectAllianceInfos() {
    if (m_LeaderboardsAllianceScrollCollection)
        m_LeaderboardsAllianceScrollCollection->enable();
    m_Display->setVisible(true);
}

void LeaderboardAllianceInfos::deselectAllianceInfos() {
    if (m_LeaderboardsAllianceScrollCollection)
        m_LeaderboardsAllianceScrollCollection->disable();
    m_Display->setVisible(false);
}

void LeaderboardAllianceInfos::refreshList() {
    if (m_LeaderboardsAllianceScrollCollection)
        m_LeaderboardsAllianceScrollCollection->refreshList();
}

void LeaderboardAllianceInfos::cleanupInternal() {
    // The click functions go before the pointers are dropped. Ownership of the buttons is shared,
    // so clearing the members need not destroy them, and a surviving button would still call into
    // this page.
    for (const auto& button : {m_TopMedalsButton, m_TotalOccupationsButton, m_ChallengeStatusButton})
        if (button)
            button->removeClickFunction();
    m_TopMedalsButton = nullptr;
    m_TotalOccupationsButton = nullptr;
    m_ChallengeStatusButton = nullptr;
    m_LeaderboardsAllianceScrollCollection = nullptr;
    HudElement::cleanupInternal();
}

} // namespace game::hud
