#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace game::hud {
class LeaderboardAllianceInfos;
class LeaderboardPlayerInfos;
class LeaderboardTournamentInfos;
} // namespace game::hud

namespace game::hud::dialog {

// The leaderboards window: the players, alliances and tournaments boards, one
// shown at a time under its tab, and a refresh that fetches new lists and
// rebuilds all three boards (the board shown and its sort stay). Opening
// fetches nothing. A board or tab missing from the art leaves that tab
// doing nothing, with one error line.
class LeaderboardsDialog : public Dialog {
    RT_DECLARE_CLASS(LeaderboardsDialog)
public:
    static constexpr int32_t kLeaderboardPlayers = 0;
    static constexpr int32_t kLeaderboardAlliances = 1;
    static constexpr int32_t kLeaderboardTournaments = 2;
    static constexpr std::string_view kRefreshLoadingKey = "LeaderboardsDialog:onRefreshLeaderboards";
    static constexpr const char* kArtSymbol = "LeaderboardsInfoMC";

    LeaderboardsDialog();
    ~LeaderboardsDialog() override;

    int32_t leaderboardState() const { return m_LeaderboardState; }
    const std::shared_ptr<LeaderboardPlayerInfos>& playersBoard() const { return m_PlayersLeaderboard; }
    const std::shared_ptr<LeaderboardAllianceInfos>& alliancesBoard() const { return m_AlliancesLeaderboard; }
    const std::shared_ptr<LeaderboardTournamentInfos>& tournamentsBoard() const { return m_TournamentsLeaderboard; }
    const std::shared_ptr<ButtonElement>& playersButton() const { return m_PlayersButton; }
    const std::shared_ptr<ButtonElement>& alliancesButton() const { return m_AlliancesButton; }
    const std::shared_ptr<ButtonElement>& tournamentsButton() const { return m_TournamentsButton; }
    const std::shared_ptr<ButtonElement>& refreshButton() const { return m_RefreshButton; }

    // The refresh's answer: every board rebuilt, the wait ended.
    void onLeaderboardsRefreshed();

protected:
    // Over an art instance of the caller's (a library whose window lacks parts).
    explicit LeaderboardsDialog(DisplayPtr display);
    void setDialogFlags() override { m_DialogFlag = kDialogFlagAlwaysInBack | kDialogFlagNeverHide; }
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onPlayersClick(rt::MouseEvent& event);
    void onAlliancesClick(rt::MouseEvent& event);
    void onTournamentsClick(rt::MouseEvent& event);
    void onRefreshLeaderboards(rt::MouseEvent& event);
    // Shows that board; false (logged) when a board or tab is missing.
    bool showBoard(int32_t state);
    bool hasAllParts() const;

    int32_t m_LeaderboardState = kLeaderboardPlayers;
    bool m_RefreshPending = false;
    std::shared_ptr<LeaderboardPlayerInfos> m_PlayersLeaderboard;
    std::shared_ptr<LeaderboardAllianceInfos> m_AlliancesLeaderboard;
    std::shared_ptr<LeaderboardTournamentInfos> m_TournamentsLeaderboard;
    std::shared_ptr<ButtonElement> m_PlayersButton;
    std::shared_ptr<ButtonElement> m_AlliancesButton;
    std::shared_ptr<ButtonElement> m_TournamentsButton;
    std::shared_ptr<ButtonElement> m_RefreshButton;
    // Outlives the window: a refresh answered after the close rebuilds nothing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace game::hud::dialog
