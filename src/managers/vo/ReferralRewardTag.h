#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class RewardTag;
}

namespace managers::vo {

// What a referral earns: the level the referred player reached and the
// rewards handed to the player as reward gifts.
struct ReferralRewardTag {
    int32_t m_ReferredPlayerLevel = 0;
    std::vector<std::shared_ptr<engine::RewardTag>> m_Rewards;
};

} // namespace managers::vo
