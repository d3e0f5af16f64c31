#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace managers::vo {
class LeaderboardAllianceVO;
}

namespace game::hud {

// The alliances page's list: the top alliances by medals (state 0), by
// occupations won (1), one LeaderboardAllianceObject each bound as
// "alliance" with its rank as "index", or the alliances fighting a challenge
// (2), one pair per row ("alliance" and "allianceTwo"), each pair once. The
// state is bound as "info". Leaving or entering the pairs makes every later
// build start from no rows (m_HardWipe) until the sort changes again.
class LeaderboardsAllianceScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(LeaderboardsAllianceScrollCollection)
public:
    using AlliancePtr = std::shared_ptr<managers::vo::LeaderboardAllianceVO>;

    static constexpr int32_t kPlayerLeaderboardStateMedals = 0;
    static constexpr int32_t kPlayerLeaderboardStateOccupation = 1;
    static constexpr int32_t kPlayerLeaderboardStateChallengeStatus = 2;
    static constexpr double m_YSpacing = 10;
    static constexpr double kScrollEndExtra = 30;
    static constexpr const char* kRowSymbol = "LeaderboardAllianceObjectMC";
    static constexpr const char* kChallengeRowSymbol = "LeaderboardChallengeAllianceObjectMC";
    // The opponent's half of a challenge row, hidden for an entry without one.
    static constexpr const char* kChallengeRowRightHalf = "rightTeam";

    LeaderboardsAllianceScrollCollection(DisplayPtr display, HudElement* parent);
    ~LeaderboardsAllianceScrollCollection() override;

    void setupList();
    // The shown state again does nothing.
    void setNewList(int32_t state);
    void refreshList();
    void cleanupAlliances();
    // Also takes the row's element out (cleaned up).
    void removeScrollableObject(const std::shared_ptr<rt::DisplayObject>& item) override;
    // A tap on an alliance row opens that row's alliance, then the base handling.
    void onClick(rt::Event& event) override;

    int32_t leaderboardState() const { return m_LeaderboardState; }
    bool hardWipe() const { return m_HardWipe; }
    const std::vector<AlliancePtr>& allianceList() const { return m_allianceList; }
    // The rows' elements in layout order.
    std::vector<std::shared_ptr<HudElement>> rows() const;
    double scrollEnd() const { return m_FinalObjectPosition.y; }

protected:
    void initBehaviour() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setFinalObjects() override;

private:
    void removeAllRows();
    std::shared_ptr<rt::DisplayObject> placeRow(const char* symbol, size_t k);

    int32_t m_LeaderboardState = kPlayerLeaderboardStateMedals;
    bool m_HardWipe = false;
    std::vector<AlliancePtr> m_allianceList;
};

} // namespace game::hud
