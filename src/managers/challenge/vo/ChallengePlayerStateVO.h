#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace managers::vo {

// One participant of a challenge, as the server counts it. Participants are
// fixed when the challenge is matched.
class ChallengePlayerStateVO {
public:
    // The booked points and those its held planets earned since.
    int32_t getPoints() const;
    int32_t getRewardLunar() const { return m_RewardLunar; }
    int32_t getRewardStargems() const { return m_RewardStarGems; }
    int32_t getChallengeTokens() const { return m_RewardTokens; }
    // The member's name in the cached alliance; "???" while unknown.
    std::string getName() const;
    // For the local player, pets that no longer exist are not counted.
    int32_t getDefendingBeastCount() const;
    int32_t getDefendingBeastCountMax() const;
    int32_t getMaxPetsInParty() const;
    std::string getHighlight0() const { return getHighlight(0); }
    std::string getHighlight1() const { return getHighlight(1); }
    std::string getHighlight2() const { return getHighlight(2); }
    // The kind (0 to 6) of highlight line `index`: the same for every
    // participant of one event, -1 outside 0..6.
    int32_t getHighlightKind(int32_t index) const;
    // The percentage of successful attacks; 0 without attacks.
    int32_t attackSuccessPercentage() const;

    // The standings: more points first, then more defenders, then the lower id.
    static int32_t compareByRanking(const ChallengePlayerStateVO& a, const ChallengePlayerStateVO& b);

    int32_t m_PlayerId = 0;
    int32_t m_ChallengeId = 0;
    // The owning challenge's event.
    int32_t m_ChallengeEventId = 0;
    int32_t m_AllianceId = 0;
    std::vector<int32_t> m_ChallengePets;
    // Pet indexes of the pets placed on planets.
    std::vector<int32_t> m_DefendingPets;
    int32_t m_Points = 0;
    int32_t m_OwnedPlanetsCount = 0;
    int32_t m_OwnedPlanetsMax = 0;
    int32_t m_HeldPlanetSecondsTotal = 0;
    int32_t m_HeldPlanetSecondsMax = 0;
    int32_t m_AttackCount = 0;
    int32_t m_AttackSuccessCount = 0;
    int32_t m_NeutralAttackCount = 0;
    int32_t m_NeutralAttackSuccessCount = 0;
    int32_t m_DefenseCount = 0;
    int32_t m_DefenseSuccessCount = 0;
    int32_t m_RewardLunar = 0;
    int32_t m_RewardStarGems = 0;
    int32_t m_RewardTokens = 0;
    bool m_RewardClaimed = true;

private:
    std::string getHighlight(int32_t index) const;
};

using ChallengePlayerStatePtr = std::shared_ptr<ChallengePlayerStateVO>;

} // namespace managers::vo
