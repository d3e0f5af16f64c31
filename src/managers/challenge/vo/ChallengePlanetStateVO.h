#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace managers::vo {

// The server's occupation of one challenge planet, updated in place when new
// state arrives, so a planet reads its owner and times live from it.
class ChallengePlanetStateVO {
public:
    // Both the defending alliance and the defending player are the same.
    bool isSameDefender(const ChallengePlanetStateVO& other) const {
        return m_DefendingAllianceId == other.m_DefendingAllianceId &&
               m_DefendingPlayerId == other.m_DefendingPlayerId;
    }

    // The planet id: its index among the challenge's planet states.
    int32_t m_Id = 0;
    int32_t m_DefendingAllianceId = 0;
    // 0 for a neutral planet.
    int32_t m_DefendingPlayerId = 0;
    // The defenders' pet indexes, or none.
    std::optional<std::vector<int32_t>> m_DefendingParty;
    // Seconds of server time; NaN until set.
    double m_CaptureTime = std::numeric_limits<double>::quiet_NaN();
    int32_t m_CaptureCount = 0;
    double m_PlayerLastAttackTime = std::numeric_limits<double>::quiet_NaN();
    int32_t m_BattleRecordId = 0;
};

using ChallengePlanetStatePtr = std::shared_ptr<ChallengePlanetStateVO>;

} // namespace managers::vo
