/*
 * Answers questions about a challenge by going through its participants, which are keyed by player
 * id and may include null entries. The reward pools count only members of the alliance that
 * AllianceServices reports as last, so they can change with that id while the challenge stays the
 * same.
 */
#include "managers/challenge/vo/ChallengeStateVO.h"

#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceServices.h"

#include <algorithm>

namespace managers::vo {

// Null for an unknown id; find is used so that a lookup never adds an entry.
ChallengePlayerStatePtr ChallengeStateVO::getChallengePlayer(int32_t playerId) const {
    const auto found = m_ChallengePlayerStates.find(playerId);
    return found == m_ChallengePlayerStates.end() ? nullptr : found->second;
}

namespace {

template <typename Reward> int32_t challengeStateRewardPool(const ChallengeStateVO& state, Reward reward) {
    const int32_t allianceId = AllianceServices::get().lastAllianceId();
    int64_t total = 0;
    for (const auto& [id, player] : state.m_ChallengePlayerStates) {
        if (!player || player->m_AllianceId != allianceId)
            continue;
        // Fetches the alliance when it is not cached; the answer is not needed here.
        AllianceManager::getCachedAlliance(allianceId, false, nullptr);
        // Clamped after each addition, so the running sum stays within int range and the final
        // cast loses nothing.
        total = std::clamp<int64_t>(total + reward(*player), INT32_MIN, INT32_MAX);
    }
    return static_cast<int32_t>(total);
}

} // namespace

int32_t ChallengeStateVO::getRewardLunarPool() const {
    return challengeStateRewardPool(
        *this, [](const ChallengePlayerStateVO& player) { return player.m_RewardLunar; });
}

int32_t ChallengeStateVO::getRewardStargemsPool() const {
    return challengeStateRewardPool(
        *this, [](const ChallengePlayerStateVO& player) { return player.m_RewardStarGems; });
}

std::unique_ptr<std::vector<ChallengePlayerStatePtr>>
ChallengeStateVO::getChallengePlayersFromAlliance(int32_t allianceId) const {
    // Created at the first match: the caller gets null rather than an empty list when the alliance
    // has no participants, and must test for it. The entries share the states with the map.
    std::unique_ptr<std::vector<ChallengePlayerStatePtr>> result;
    for (const auto& [id, player] : m_ChallengePlayerStates) {
        if (!player || player->m_AllianceId != allianceId)
            continue;
        if (!result)
            result = std::make_unique<std::vector<ChallengePlayerStatePtr>>();
        result->push_back(player);
    }
    return result;
}

} // namespace managers::vo
