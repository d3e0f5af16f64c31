#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace managers::vo {
class ChallengePlayerStateVO;
}

namespace game::hud {

// The ranked list of a finished challenge: the players of the local
// player's side ("challenge", a ChallengeStateValue) with points, best
// first, one "AllianceChallengeScrollItemMC" each, bound as
// "challengePlayer" with its rank as "index". Equal points share the rank
// of the first of them (1, 2, 2, 4).
class ChallengeResultsScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(ChallengeResultsScrollCollection)
public:
    using PlayerPtr = std::shared_ptr<managers::vo::ChallengePlayerStateVO>;

    static constexpr const char* kRowSymbol = "AllianceChallengeScrollItemMC";
    static constexpr double s_YSpacing = 12;
    static constexpr double s_XBuffer = 0;
    static constexpr double kEndExtra = 30;

    ChallengeResultsScrollCollection(DisplayPtr display, HudElement* parent);
    ~ChallengeResultsScrollCollection() override;

    // The ranks shown for points already in ranking order.
    static std::vector<int32_t> rankRows(const std::vector<int32_t>& points);
    // The players of `allianceId` with points, in ranking order; their points too when asked.
    static std::vector<PlayerPtr> rankedPlayers(const std::vector<PlayerPtr>& players, int32_t allianceId,
                                                std::vector<int32_t>* points = nullptr);

    void rebuildCollection();
    const std::vector<PlayerPtr>& players() const { return m_PlayerList; }
    const std::vector<std::shared_ptr<HudElement>>& rows() const { return m_Rows; }
    // How far the rows scroll.
    double scrollLimit() const { return m_FinalObjectPosition.y; }

protected:
    void initVariablesInternal() override;
    void setFinalObjects() override;
    void cleanupInternal() override;

private:
    void addCollectionElements();
    void removeCollectionElements();

    std::vector<PlayerPtr> m_PlayerList;
    std::vector<std::shared_ptr<HudElement>> m_Rows;
};

// A row of the ranked list: the star gems and lunar won, each icon and text
// hidden when that reward is 0; rewards from 10000 on are abbreviated.
class ChallengeResultsScrollItem : public HudElement {
    RT_DECLARE_CLASS(ChallengeResultsScrollItem)
public:
    ChallengeResultsScrollItem(DisplayPtr display, HudElement* parent);
    ~ChallengeResultsScrollItem() override;

protected:
    void constructed() override;
    void updateDisplayInternal() override;
};

} // namespace game::hud
