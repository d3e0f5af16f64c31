#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class RewardTag;
}

namespace game::battle {

// What the player gained from one battle, carried from the end-of-battle
// handling to the dialogs that show it.
class EndBattleItemsVO {
public:
    // Null when the battle granted none.
    std::shared_ptr<std::vector<std::shared_ptr<engine::RewardTag>>> m_Rewards;
    int32_t m_XpGained = 0;
    int32_t m_LunarAwarded = 0;
    // Negative for a loss.
    int32_t m_MedalsDifference = 0;
    bool m_IsPvpBattle = false;
    // Bits of BattleReportStats.
    uint32_t m_ConditionalTipFlag = 0;
    int32_t m_ChallengePlanetPoints = 0;
};

} // namespace game::battle
