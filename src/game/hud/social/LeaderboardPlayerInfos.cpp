/*
 * Runs a leaderboard page on which two sort buttons drive one scrolling list of players.
 * Initialisation finds the parts among the children by symbol and marks the first sort; each click
 * then swaps the two labels and passes the matching state to the list. Showing or hiding the page
 * enables or disables the list with it, and clean-up detaches the buttons before letting go of
 * them.
 */
#include "game/hud/social/LeaderboardPlayerInfos.h"

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/social/LeaderboardSortButton.h"
#include "game/hud/social/LeaderboardsPlayerScrollCollection.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardPlayerInfos, "com.vexmoor.game.hud.social", HudElement,
                [](rt::ClassBuilder<LeaderboardPlayerInfos>&) {})

LeaderboardPlayerInfos::~LeaderboardPlayerInfos() = default;

void LeaderboardPlayerInfos::initVariablesInternal() {
    m_TopMedalsButton = leaderboardChildBySymbol<ButtonElement>(m_Children, kMedalsButtonSymbol);
    m_TopLunarJackedButton = leaderboardChildBySymbol<ButtonElement>(m_Children, kLunarButtonSymbol);
    m_LeaderboardsPlayersScrollCollection =
        leaderboardChildBySymbol<LeaderboardsPlayerScrollCollection>(m_Children, kListSymbol);
    // A button missing from the art is skipped, and the other still works. The labels are set
    // without a call to setNewList(), so the marked button has to agree with the state the list
    // starts in.
    if (m_TopMedalsButton) {
        m_TopMedalsButton->addClickFunction([this](rt::MouseEvent&) { onMedalsClick(); });
        showLeaderboardSortLabel(m_TopMedalsButton, "selected");
    }
    if (m_TopLunarJackedButton) {
        m_TopLunarJackedButton->addClickFunction([this](rt::MouseEvent&) { onLunarClick(); });
        showLeaderboardSortLabel(m_TopLunarJackedButton, "deselected");
    }
    HudElement::initVariablesInternal();
}

// Both labels are written on each click, whichever was selected before, so repeated clicks leave
// exactly one sort marked. The list comes last and may be absent; the labels change all the same.
void LeaderboardPlayerInfos::onMedalsClick() {
    showLeaderboardSortLabel(m_TopMedalsButton, "selected");
    showLeaderboardSortLabel(m_TopLunarJackedButton, "deselected");
    if (m_LeaderboardsPlayersScrollCollection)
        m_LeaderboardsPlayersScrollCollection->setNewList(
            LeaderboardsPlayerScrollCollection::kPlayerLeaderboardStateMedals);
}

void LeaderboardPlayerInfos::onLunarClick() {
    showLeaderboardSortLabel(m_TopMedalsButton, "deselected");
    showLeaderboardSortLabel(m_TopLunarJackedButton, "selected");
    if (m_LeaderboardsPlayersScrollCollection)
        m_LeaderboardsPlayersScrollCollection->setNewList(
            LeaderboardsPlayerScrollCollection::kPlayerLeaderboardStateLunarJacked);
}

void LeaderboardPlayerInfos::selectPlayerInfos() {
    if (m_LeaderboardsPlayersScrollCollection)
        m_LeaderboardsPlayersScrollCollection->enable();
    m_Display->setVisible(true);
}

// Counterpart of selectPlayerInfos(): the list is disabled before the display is hidden, so a
// hidden page does not keep an enabled list. The labels stay, and with them the marked sort.
void LeaderboardPlayerInfos::deselectPlayerInfos() {
    if (m_LeaderboardsPlayersScrollCollection)
        m_LeaderboardsPlayersScrollCollection->disable();
    m_Display->setVisible(false);
}

void LeaderboardPlayerInfos::refreshList() {
    if (m_LeaderboardsPlayersScrollCollection)
        m_LeaderboardsPlayersScrollCollection->refreshList();
}

void LeaderboardPlayerInfos::cleanupInternal() {
    // Each click function holds a raw this, and the buttons are shared, so they may outlive these
    // members. Removing the functions first keeps a late click from reaching a page that has been
    // cleaned up.
    for (const auto& button : {m_TopMedalsButton, m_TopLunarJackedButton})
        if (button)
            button->removeClickFunction();
    m_TopMedalsButton = nullptr;
    m_TopLunarJackedButton = nullptr;
    m_LeaderboardsPlayersScrollCollection = nullptr;
    HudElement::cleanupInternal();
}

} // namespace game::hud
