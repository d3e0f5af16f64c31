#pragma once

#include "managers/challenge/vo/ChallengePlanetStateVO.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace managers::vo {

// The challenge of the player's alliance against one rival, as the server
// sent it: what the challenge map is generated from, and the planets' states.
class ChallengeStateVO {
public:
    int32_t m_ChallengeEventId = 0;
    // Also the seed of the challenge map.
    int32_t m_ChallengeId = 0;
    int32_t m_Status = 0;
    int32_t m_AllianceId0 = 0;
    int32_t m_AllianceId1 = 0;
    // Only its length counts for the map: the number of rarity orders.
    std::vector<int32_t> m_RarityOrderDistribution{1};
    // One count per spaceship upgrade level.
    std::vector<int32_t> m_SpaceshipDistribution{1};
    int32_t m_Points0 = 0;
    int32_t m_Points1 = 0;
    int32_t m_WinnerId = 0;
    int32_t m_PlayerCount = 0;
    int32_t m_Tier = 0;
    int32_t m_RewardLunarPool = 0;
    int32_t m_RewardStarGemsPool = 0;
    // Indexed by planet id, in the server's order.
    std::vector<ChallengePlanetStatePtr> m_ChallengePlanetStates;
};

using ChallengeStatePtr = std::shared_ptr<ChallengeStateVO>;

} // namespace managers::vo
