// The replay half of an alliance message: the shared battle's record and
// the summaries of its two players.
#include "managers/alliance/vo/AllianceMessageVO.h"

#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"

namespace managers::vo {

void AllianceMessageVO::loadReplay() {
    // parseParams must have filled the object; without one nothing is requested.
    if (!m_ParamsObj.isObject())
        return;
    const int32_t replayId = m_ParamsObj.get("replay").toInt32();
    const int32_t opponentId = m_ParamsObj.get("opponent").toInt32();
    // The requests hold the message weakly, so a pending answer does not keep a dropped message
    // alive; lock() then gives null and the answer is ignored.
    const std::weak_ptr<AllianceMessageVO> self = weak_from_this();
    PvpManager::getRecord(replayId, [self](const std::shared_ptr<BattleLogRecordVO>& record) {
        if (const auto message = self.lock())
            message->onReplayLoaded(record);
    });
    PlayerInfoManager::getPlayerInfo(opponentId, [self](const std::shared_ptr<PlayerInfoVO>& info) {
        if (const auto message = self.lock())
            message->onOpponentLoaded(info);
    });
    PlayerInfoManager::getPlayerInfo(m_AuthorId, [self](const std::shared_ptr<PlayerInfoVO>& info) {
        if (const auto message = self.lock())
            message->onPlayerLoaded(info);
    });
}

void AllianceMessageVO::onReplayLoaded(const std::shared_ptr<BattleLogRecordVO>& record) {
    m_ReplayRecord = record;
    loadPlayersInfos();
}

void AllianceMessageVO::onOpponentLoaded(const std::shared_ptr<PlayerInfoVO>& info) {
    m_ReplayOpponent = info;
    loadPlayersInfos();
}

void AllianceMessageVO::onPlayerLoaded(const std::shared_ptr<PlayerInfoVO>& info) {
    m_ReplayPlayer = info;
    loadPlayersInfos();
}

void AllianceMessageVO::loadPlayersInfos() {
    // Each of the three handlers stores its answer and comes here, so they may arrive in any order
    // and the last one gets past this test. A null answer keeps the record waiting.
    if (!m_ReplayRecord || !m_ReplayOpponent || !m_ReplayPlayer)
        return;
    // m_ReplayPlayer is the message's author, who may have been on either side. With attacker id
    // 7, author 7 becomes the attacker and the opponent the defender; author 9 is taken as the
    // defender.
    if (m_ReplayPlayer->m_Id == m_ReplayRecord->m_AttackerId) {
        m_ReplayRecord->m_AttackerPlayerInfo = m_ReplayPlayer;
        m_ReplayRecord->m_DefenderPlayerInfo = m_ReplayOpponent;
    } else {
        m_ReplayRecord->m_AttackerPlayerInfo = m_ReplayOpponent;
        m_ReplayRecord->m_DefenderPlayerInfo = m_ReplayPlayer;
    }
}

} // namespace managers::vo
