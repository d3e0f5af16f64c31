#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace managers {
class PlayerInfoVO;
}

namespace game::hud {

class LeaderboardPlayerObject;

// The players page's list: the server's top players by medals (state 0) or
// by lunar stolen (state 1), one LeaderboardPlayerObject per player bound as
// "friend" with its rank as "index"; the state is bound as "info" for every
// row. A longer list keeps the rows it has and appends; one of the same or a
// smaller size is rebuilt.
class LeaderboardsPlayerScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(LeaderboardsPlayerScrollCollection)
public:
    static constexpr int32_t kPlayerLeaderboardStateMedals = 0;
    static constexpr int32_t kPlayerLeaderboardStateLunarJacked = 1;
    static constexpr double m_YSpacing = 10;
    static constexpr double kScrollEndExtra = 30;
    static constexpr const char* kRowSymbol = "LeaderboardPlayerObjectMC";

    LeaderboardsPlayerScrollCollection(DisplayPtr display, HudElement* parent);
    ~LeaderboardsPlayerScrollCollection() override;

    void setupList();
    // The shown state again does nothing.
    void setNewList(int32_t state);
    void refreshList();
    void cleanupPlayersInfo();
    // Also takes the row's element out (cleaned up).
    void removeScrollableObject(const std::shared_ptr<rt::DisplayObject>& item) override;

    int32_t leaderboardState() const { return m_LeaderboardState; }
    // The rows in ranking order.
    std::vector<std::shared_ptr<LeaderboardPlayerObject>> rows() const;
    // Times setupList built or rebound rows (tests).
    int32_t setupCount() const { return m_SetupCount; }
    double scrollEnd() const { return m_FinalObjectPosition.y; }

protected:
    void initBehaviour() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setFinalObjects() override;

private:
    int32_t m_LeaderboardState = kPlayerLeaderboardStateMedals;
    int32_t m_SetupCount = 0;
};

} // namespace game::hud
