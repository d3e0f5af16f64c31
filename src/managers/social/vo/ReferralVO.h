#pragma once

#include <cstdint>
#include <string>

namespace managers::vo {

// One player this player referred, as the server reports it.
struct ReferralVO {
    int32_t m_ReferringPlayerId = 0;
    int32_t m_ReferredPlayerId = 0;
    std::string m_ReferredPlayerName;
    // The referred player's current level.
    int32_t m_ReferredPlayerLevel = 0;
    // The highest level whose referring reward was already granted.
    int32_t m_LastRewardLevel = 0;
};

} // namespace managers::vo
