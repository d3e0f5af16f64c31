#pragma once

// The alliance challenge's mirror inside AllianceManager, shared by its
// challenge files only.
#include "engine/util/Rand.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/vo/ChallengeEventStateVO.h"
#include "managers/challenge/vo/ChallengeStateVO.h"

#include <functional>
#include <memory>
#include <vector>

namespace managers {

struct AllianceManager::ChallengeMirror {
    ChallengeEventStatePtr s_ChallengeEventState;
    ChallengeStatePtr s_ChallengeState;
    ChallengePlayerStatePtr s_ChallengePlayerState;
    // A finished challenge whose reward is due.
    ChallengeStatePtr s_PlayerRewardChallengeState;
    bool rewardClaimDue = false;
    std::shared_ptr<engine::Rand> s_ChallengeRandom;
    ChallengeMapPtr s_ChallengeMap;
    // The planet whose team dialog opened last.
    ChallengePlanetPtr s_CurrentChallengePlanet;
    // Server time of the last good reply; -1 after clearChallengeData.
    double s_ChallengeStateLastRefreshTime = 0;
    std::vector<std::function<void()>> s_RefreshChallengeCallbacks;
    // Never set: the request that would carry it is not sent without one.
    rt::Value s_DebugChallengeConstantOverrides = rt::Value::null();
};

} // namespace managers
