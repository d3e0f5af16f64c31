#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace managers {
class PlayerInfoVO;
} // namespace managers

namespace managers::vo {

// One logged player-against-player battle as the server keeps it, with the
// public information of both players once it has been loaded. It lives with
// PvpManager, which builds it from the server's record objects.
class BattleLogRecordVO {
public:
    int32_t m_Id = 0;
    // kBattleTypePvp .. kBattleTypeTournament of PvpManager.
    int32_t m_Type = 0;
    int32_t m_AttackerId = 0;
    // Both players' medals at the time of the battle.
    int32_t m_AttackerMedals = 0;
    int32_t m_DefenderId = 0;
    int32_t m_DefenderMedals = 0;
    // One bit per star the attacker earned (bits 0, 1 and 2).
    uint32_t m_StarRating = 0;
    // Server seconds.
    int32_t m_AttackTime = 0;
    int32_t m_LunarStolen = 0;
    // The battle record's text; empty when the server holds none.
    std::string m_AttackRecord;
    // The result has been reported to the server.
    bool m_Finalized = false;
    // Filled on demand (PvpManager::loadReplayPlayerInfo).
    std::shared_ptr<PlayerInfoVO> m_AttackerPlayerInfo;
    std::shared_ptr<PlayerInfoVO> m_DefenderPlayerInfo;
};

} // namespace managers::vo
