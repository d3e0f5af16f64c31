#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace managers::vo {

class BattleLogRecordVO;

// The server's occupation of one challenge planet, updated in place when new
// state arrives, so a planet reads its owner and times live from it.
class ChallengePlanetStateVO {
public:
    // Both the defending alliance and the defending player are the same.
    bool isSameDefender(const ChallengePlanetStateVO& other) const {
        return m_DefendingAllianceId == other.m_DefendingAllianceId &&
               m_DefendingPlayerId == other.m_DefendingPlayerId;
    }
    // The occupation without the counters of this client's view: the capture
    // count is 0 and the last attack unset; the battle record is shared.
    std::shared_ptr<ChallengePlanetStateVO> clone() const {
        auto copy = std::make_shared<ChallengePlanetStateVO>();
        copy->m_Id = m_Id;
        copy->m_DefendingAllianceId = m_DefendingAllianceId;
        copy->m_DefendingPlayerId = m_DefendingPlayerId;
        copy->m_DefendingParty = m_DefendingParty;
        copy->m_CaptureTime = m_CaptureTime;
        copy->m_BattleRecordId = m_BattleRecordId;
        copy->m_BattleRecord = m_BattleRecord;
        return copy;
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
    // The capturing battle's record once the server delivered it.
    std::shared_ptr<BattleLogRecordVO> m_BattleRecord;
};

using ChallengePlanetStatePtr = std::shared_ptr<ChallengePlanetStateVO>;

} // namespace managers::vo
