#pragma once

#include "game/hud/HudElement.h"

#include <memory>

namespace managers::vo {
class LeaderboardAllianceVO;
}

namespace game::hud {

class HudText;

// One row of the alliances page's medals and occupations lists, bound as
// "alliance" with the list's state as "info": name, motto and the value ranked
// by (trophies with the medal icon, or the occupations won). Its children
// take no taps: a tap anywhere on the row is the row's, for the list to open.
class LeaderboardAllianceObject : public HudElement {
    RT_DECLARE_CLASS(LeaderboardAllianceObject)
public:
    LeaderboardAllianceObject(DisplayPtr display, HudElement* parent);
    ~LeaderboardAllianceObject() override;

    const std::shared_ptr<managers::vo::LeaderboardAllianceVO>& alliance() const { return m_HoldAlliance; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<managers::vo::LeaderboardAllianceVO> m_HoldAlliance;
    std::shared_ptr<HudText> m_ShownValueText;
};

} // namespace game::hud
