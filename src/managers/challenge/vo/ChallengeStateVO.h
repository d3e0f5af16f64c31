#pragma once

#include "managers/challenge/vo/ChallengePlanetStateVO.h"
#include "managers/challenge/vo/ChallengePlayerStateVO.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace managers::vo {

// The challenge of the player's alliance against one rival, as the server
// sent it: what the challenge map is generated from, and the planets' states.
class ChallengeStateVO {
public:
    // Null when the player takes no part.
    ChallengePlayerStatePtr getChallengePlayer(int32_t playerId) const;
    // The rewards of the participants of the local player's last alliance.
    int32_t getRewardLunarPool() const;
    int32_t getRewardStargemsPool() const;
    // In no particular order; null (not empty) when the alliance has none.
    std::unique_ptr<std::vector<ChallengePlayerStatePtr>>
    getChallengePlayersFromAlliance(int32_t allianceId) const;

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
    // By player id.
    std::unordered_map<int32_t, ChallengePlayerStatePtr> m_ChallengePlayerStates;
};

using ChallengeStatePtr = std::shared_ptr<ChallengeStateVO>;

} // namespace managers::vo
