#pragma once

#include <cstdint>
#include <limits>
#include <memory>

namespace managers::vo {

// The current challenge event: the period in which alliances register for
// challenges and play them.
class ChallengeEventStateVO {
public:
    int32_t m_ChallengeEventId = 0;
    int32_t m_Status = 0;
    // Seconds of server time; NaN until set.
    double m_StartTime = std::numeric_limits<double>::quiet_NaN();
    double m_EndTime = std::numeric_limits<double>::quiet_NaN();
};

using ChallengeEventStatePtr = std::shared_ptr<ChallengeEventStateVO>;

} // namespace managers::vo
