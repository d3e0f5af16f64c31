#pragma once

#include <cstdint>
#include <memory>

namespace managers::vo {

// One reward step of a finished challenge ("reward_tier", "reward_index").
class ChallengeRewardStateVO {
public:
    int32_t rewardTier = 0;
    int32_t rewardIndex = 0;
};

using ChallengeRewardStatePtr = std::shared_ptr<ChallengeRewardStateVO>;

} // namespace managers::vo
