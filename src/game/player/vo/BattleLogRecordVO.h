#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace managers {
class PlayerInfoVO;
} // namespace managers

namespace game::vo {

using PlayerInfoVO = managers::PlayerInfoVO;

// One logged player-against-player battle as the server keeps it, with the
// public information of both players once it has been loaded.
class BattleLogRecordVO {
public:
    int32_t m_Id = 0;
    int32_t m_Type = 0;
    int32_t m_AttackerId = 0;
    int32_t m_AttackerMedals = 0;
    int32_t m_DefenderId = 0;
    int32_t m_DefenderMedals = 0;
    uint32_t m_StarRating = 0;
    // Server seconds.
    double m_AttackTime = 0;
    int32_t m_LunarStolen = 0;
    bool m_Finalized = false;
    std::string m_AttackRecord;
    std::shared_ptr<PlayerInfoVO> m_AttackerPlayerInfo;
    std::shared_ptr<PlayerInfoVO> m_DefenderPlayerInfo;
};

} // namespace game::vo
