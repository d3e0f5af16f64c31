// The reward of a finished alliance challenge: paid once per challenge id,
// the id saved with the credit, and the claim sent until the server has it.
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceManagerChallengeState.h"

#include "managers/challenge/vo/ChallengePlayerStateVO.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <string>

namespace managers {

namespace {

constexpr std::string_view kChallengeRewardsLog = "AllianceManager";

rt::Value challengeRewardsField(const rt::Value& object, std::string_view key) {
    return object.isObject() ? object.get(key) : rt::Value::undefined();
}

} // namespace

AllianceManager::RewardTrace& AllianceManager::rewardTrace() {
    static RewardTrace trace;
    return trace;
}

void AllianceManager::claimChallengeRewards() {
    AllianceChallengeServices& services = AllianceChallengeServices::get();
    const ChallengeStatePtr reward = challenge().s_PlayerRewardChallengeState;
    if (!services.hasPlayer() || !reward)
        return;
    const int32_t playerId = services.localPlayerId();
    const ChallengePlayerStatePtr player = reward->getChallengePlayer(playerId);
    // A state without a challenge id could never be told from one paid before.
    if (!player || player->m_RewardClaimed || reward->m_ChallengeId <= 0)
        return;
    const int32_t challengeId = reward->m_ChallengeId;
    player->m_RewardClaimed = true;
    const bool paid = services.lastRewardChallengeId() != challengeId;
    if (paid) {
        const bool won = player->m_AllianceId == reward->m_WinnerId;
        auto params = rt::Object::create();
        params->set("allianceId", rt::Value(player->m_AllianceId));
        params->set("victory", rt::Value(won));
        params->set("pointsEarned", rt::Value(player->m_Points));
        params->set("attackSuccessCount", rt::Value(player->m_AttackSuccessCount));
        params->set("attackCount", rt::Value(player->m_AttackCount));
        StatsManager::event("challengeReward", params);
        services.creditChallengeReward(
            {challengeId, player->m_RewardLunar, player->m_RewardStarGems, player->m_RewardTokens, won});
        if (const RewardTrace& trace = rewardTrace())
            trace(challengeId, player->m_RewardLunar, player->m_RewardStarGems, player->m_RewardTokens);
    } else {
        rt::Log::info(kChallengeRewardsLog, "Reward of challenge " + std::to_string(challengeId) +
                                                " paid before: only its claim goes again.");
    }
    queueSetChallengeConstantOverrides();
    // Flushed, so the claim travels with the save that holds the credit.
    TransactionManager::queue("claimChallengeReward",
                              TransactionManager::Callback([challengeId](const rt::ArrayPtr& data) {
                                  onClaimChallengeRewardComplete(challengeId, data);
                              }),
                              challengeId);
    TransactionManager::flush();
    if (paid)
        services.challengeResultsPersonalDialog(reward, playerId);
}

void AllianceManager::onClaimChallengeRewardComplete(int32_t challengeId, const rt::ArrayPtr& data) {
    const rt::Value body = data && data->length() > 1 ? data->at(1) : rt::Value::undefined();
    if (challengeRewardsField(body, "success").toBoolean() &&
        challengeRewardsField(body, "rewardClaimed").toBoolean())
        return;
    // Not confirmed: the next refresh that shows the reward unclaimed sends it again.
    rt::Log::info(kChallengeRewardsLog,
                  "Claim of the reward of challenge " + std::to_string(challengeId) + " not confirmed.");
}

} // namespace managers
