#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace game {
class TournamentPlayer;
}

namespace game::hud {

class LeaderboardTournamentObject;

// The tournament leaders of one rarity, in the server's order, one
// LeaderboardTournamentObject per player bound as "info" {index, id,
// playerName, medals, icon, allianceName, cup, title}. A rebuild rebinds
// the rows it has, removes the surplus from the end and appends the missing
// ones, rows 10 apart.
class LeaderboardsTournamentScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(LeaderboardsTournamentScrollCollection)
public:
    using PlayerPtr = std::shared_ptr<TournamentPlayer>;
    static constexpr const char* kRowSymbol = "LeaderboardTournamentPlayerMC";
    static constexpr double m_YSpacing = 10;

    LeaderboardsTournamentScrollCollection(DisplayPtr display, HudElement* parent);
    ~LeaderboardsTournamentScrollCollection() override;

    // 1 common to 6 legendary; any other state shows no list.
    void setState(int32_t state);
    void refreshList();
    void setupList();
    // A negative delta removes that many rows from the end; others remove nothing.
    void clearList(int32_t delta);

    int32_t leaderboardState() const { return m_LeaderboardState; }
    const std::optional<std::vector<PlayerPtr>>& currentList() const { return m_CurrentList; }
    // The rows in ranking order.
    const std::vector<std::shared_ptr<LeaderboardTournamentObject>>& rows() const { return m_Rows; }
    // Times setupList ran (tests: a tap on the selected tab still rebuilds).
    int32_t setupCount() const { return m_SetupCount; }

protected:
    void initBehaviour() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    int32_t m_LeaderboardState = 1;
    std::optional<std::vector<PlayerPtr>> m_CurrentList;
    std::vector<std::shared_ptr<LeaderboardTournamentObject>> m_Rows;
    int32_t m_SetupCount = 0;
};

} // namespace game::hud
