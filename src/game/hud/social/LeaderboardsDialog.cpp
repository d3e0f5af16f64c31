/*
 * Runs a window with three boards of which one is selected at a time, and a refresh that covers
 * all of them. initVariablesInternal finds the parts and wires the buttons, initCompletedInternal
 * puts the boards in their opening state, and from then on each tab click goes through showBoard.
 * A refresh is asynchronous: its callback may come after the window has closed, so it checks the
 * shared m_Alive flag before touching any member. The loading entry opened under
 * kRefreshLoadingKey is closed on both paths of that callback.
 */
#include "game/hud/social/LeaderboardsDialog.h"

#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/social/LeaderboardAllianceInfos.h"
#include "game/hud/social/LeaderboardPlayerInfos.h"
#include "game/hud/social/LeaderboardSortButton.h"
#include "game/hud/tournaments/LeaderboardTournamentInfos.h"
#include "managers/social/LeaderboardManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kLeaderboardsLog = "LeaderboardsDialog";

} // namespace

RT_DEFINE_CLASS(LeaderboardsDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<LeaderboardsDialog>&) {})

LeaderboardsDialog::LeaderboardsDialog() : LeaderboardsDialog(createArt(kArtSymbol)) {}

LeaderboardsDialog::LeaderboardsDialog(DisplayPtr display) : Dialog(std::move(display), nullptr) {}

LeaderboardsDialog::~LeaderboardsDialog() = default;

// Finds boards and buttons in the art; an element of an unexpected type casts to null and counts
// as missing. The button labels are set to match the initial m_LeaderboardState, players. Each
// click function captures this, which is why cleanupInternal has to remove them.
void LeaderboardsDialog::initVariablesInternal() {
    m_PlayersLeaderboard = std::dynamic_pointer_cast<LeaderboardPlayerInfos>(getChildElementByDisplayType("PlayersInfoMC"));
    m_AlliancesLeaderboard =
        std::dynamic_pointer_cast<LeaderboardAllianceInfos>(getChildElementByDisplayType("AlliancesInfoMC"));
    if (m_AlliancesLeaderboard)
        m_AlliancesLeaderboard->getDisplay()->setVisible(false);
    m_TournamentsLeaderboard =
        std::dynamic_pointer_cast<LeaderboardTournamentInfos>(getChildElementByDisplayType("TournamentsInfoMC"));
    m_PlayersButton = findButton("PlayersButtonMC");
    if (m_PlayersButton) {
        m_PlayersButton->addClickFunction([this](rt::MouseEvent& event) { onPlayersClick(event); });
        showLeaderboardSortLabel(m_PlayersButton, "selected");
    }
    m_AlliancesButton = findButton("AlliancesButtonMC");
    if (m_AlliancesButton) {
        m_AlliancesButton->addClickFunction([this](rt::MouseEvent& event) { onAlliancesClick(event); });
        showLeaderboardSortLabel(m_AlliancesButton, "deselected");
    }
    m_TournamentsButton = findButton("TournamentsButtonMC");
    if (m_TournamentsButton) {
        m_TournamentsButton->addClickFunction([this](rt::MouseEvent& event) { onTournamentsClick(event); });
        showLeaderboardSortLabel(m_TournamentsButton, "deselected");
    }
    m_RefreshButton = findButton("RefreshButtonMC");
    if (m_RefreshButton)
        m_RefreshButton->addClickFunction([this](rt::MouseEvent& event) { onRefreshLeaderboards(event); });
    // Checked once here so that the error is logged a single time, not at every tab click.
    if (!hasAllParts())
        rt::Log::error(kLeaderboardsLog,
                       "LeaderboardsDialog: the art lacks a board or a tab button; its tabs do nothing");
    Dialog::initVariablesInternal();
}

// The refresh button is left out on purpose of the tab switching: without it the tabs still work,
// and no error is logged.
bool LeaderboardsDialog::hasAllParts() const {
    return m_PlayersLeaderboard && m_AlliancesLeaderboard && m_TournamentsLeaderboard && m_PlayersButton &&
           m_AlliancesButton && m_TournamentsButton;
}

// Selects the players board directly, because showBoard(kLeaderboardPlayers) would return at once:
// the state already has that value at opening.
void LeaderboardsDialog::initCompletedInternal() {
    if (hasAllParts()) {
        m_PlayersLeaderboard->selectPlayerInfos();
        m_AlliancesLeaderboard->deselectAllianceInfos();
        m_TournamentsLeaderboard->deselectTournamentInfos();
    }
    Dialog::initCompletedInternal();
}

void LeaderboardsDialog::onPlayersClick(rt::MouseEvent&) {
    showBoard(kLeaderboardPlayers);
}

void LeaderboardsDialog::onAlliancesClick(rt::MouseEvent&) {
    showBoard(kLeaderboardAlliances);
}

void LeaderboardsDialog::onTournamentsClick(rt::MouseEvent&) {
    showBoard(kLeaderboardTournaments);
}

// Switches labels and boards together. The state is stored only after the parts check, so a
// refused switch leaves it as it was.
bool LeaderboardsDialog::showBoard(int32_t state) {
    if (m_LeaderboardState == state)
        return true;
    // Missing parts were reported when the window was built.
    if (!hasAllParts())
        return false;
    m_LeaderboardState = state;
    showLeaderboardSortLabel(m_PlayersButton, state == kLeaderboardPlayers ? "selected" : "deselected");
    showLeaderboardSortLabel(m_AlliancesButton, state == kLeaderboardAlliances ? "selected" : "deselected");
    showLeaderboardSortLabel(m_TournamentsButton, state == kLeaderboardTournaments ? "selected" : "deselected");
    // Every switch sets all three boards, not just the old and the new one. Going from players to
    // alliances also deselects the tournaments board again, so the deselect methods must cope with
    // a repeated call.
    if (state == kLeaderboardPlayers)
        m_PlayersLeaderboard->selectPlayerInfos();
    else
        m_PlayersLeaderboard->deselectPlayerInfos();
    if (state == kLeaderboardAlliances)
        m_AlliancesLeaderboard->selectAllianceInfos();
    else
        m_AlliancesLeaderboard->deselectAllianceInfos();
    if (state == kLeaderboardTournaments)
        m_TournamentsLeaderboard->selectTournamentInfos();
    else
        m_TournamentsLeaderboard->deselectTournamentInfos();
    return true;
}

void LeaderboardsDialog::onRefreshLeaderboards(rt::MouseEvent&) {
    // The manager keeps only the latest callback: a second press would leave its wait up for good.
    if (m_RefreshPending)
        return;
    // Set before the request goes out, so that a callback running inside the call would still
    // leave the flag cleared at the end.
    m_RefreshPending = true;
    HudManager::startLoading(kRefreshLoadingKey, true);
    // A weak pointer covers two cases: a destroyed window makes lock() fail, and a window that is
    // cleaned up but still referenced reads false. Only when both tests pass may the callback use
    // this.
    const std::weak_ptr<bool> alive = m_Alive;
    managers::LeaderboardManager::refreshLeaderboardData([this, alive] {
        if (const auto living = alive.lock(); living && *living) {
            m_RefreshPending = false;
            onLeaderboardsRefreshed();
        } else {
            // The window is gone, but the loading entry it opened still has to be closed.
            HudManager::doneLoading(kRefreshLoadingKey);
        }
    });
}

// Works with an incomplete window, so each board is tested by itself. The loading entry ends only
// after the boards are rebuilt. m_RefreshPending is not touched here; the refresh callback clears
// it beforehand.
void LeaderboardsDialog::onLeaderboardsRefreshed() {
    if (m_PlayersLeaderboard)
        m_PlayersLeaderboard->refreshList();
    if (m_AlliancesLeaderboard)
        m_AlliancesLeaderboard->refreshList();
    if (m_TournamentsLeaderboard)
        m_TournamentsLeaderboard->refreshList();
    HudManager::doneLoading(kRefreshLoadingKey);
}

// The flag drops first, so a refresh still on its way finds the window closed. Any button may be
// null when the art lacked it.
void LeaderboardsDialog::cleanupInternal() {
    *m_Alive = false;
    for (const auto& button : {m_PlayersButton, m_AlliancesButton, m_TournamentsButton, m_RefreshButton})
        if (button)
            button->removeClickFunction();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
