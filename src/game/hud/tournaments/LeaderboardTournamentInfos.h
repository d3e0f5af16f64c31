#pragma once

#include "game/hud/HudElement.h"

#include <array>
#include <cstdint>
#include <memory>

namespace rt {
class MouseEvent;
}

namespace game::hud {

class LeaderboardsTournamentButton;
class LeaderboardsTournamentScrollCollection;

// The leaderboards window's tournaments page: six rarity tabs over the list
// of the chosen rarity's leaders. The common tab starts selected, matching
// the list's first state.
class LeaderboardTournamentInfos : public HudElement {
    RT_DECLARE_CLASS(LeaderboardTournamentInfos)
public:
    static constexpr int32_t kTournamentLeaderboardStateCommon = 1;
    static constexpr int32_t kTournamentLeaderboardStateUncommon = 2;
    static constexpr int32_t kTournamentLeaderboardStateRare = 3;
    static constexpr int32_t kTournamentLeaderboardStateElite = 4;
    static constexpr int32_t kTournamentLeaderboardStateEpic = 5;
    static constexpr int32_t kTournamentLeaderboardStateLegendary = 6;
    static constexpr const char* kListSymbol = "LeaderboardTournamentScrollCollectionMC";

    using HudElement::HudElement;
    ~LeaderboardTournamentInfos() override;

    void selectTournamentInfos();
    void deselectTournamentInfos();
    void refreshList();
    // The tabs' click function.
    void onSelect(rt::MouseEvent& event);

    const std::shared_ptr<LeaderboardsTournamentScrollCollection>& list() const {
        return m_LeaderboardsTournamentScrollCollection;
    }
    // The tabs in rarity order (null where the art has none).
    std::array<std::shared_ptr<LeaderboardsTournamentButton>, 6> tabs() const;

protected:
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<LeaderboardsTournamentScrollCollection> m_LeaderboardsTournamentScrollCollection;
    std::shared_ptr<LeaderboardsTournamentButton> m_CommonButton;
    std::shared_ptr<LeaderboardsTournamentButton> m_UncommonButton;
    std::shared_ptr<LeaderboardsTournamentButton> m_RareButton;
    std::shared_ptr<LeaderboardsTournamentButton> m_EliteButton;
    std::shared_ptr<LeaderboardsTournamentButton> m_EpicButton;
    std::shared_ptr<LeaderboardsTournamentButton> m_LegendaryButton;
};

} // namespace game::hud
