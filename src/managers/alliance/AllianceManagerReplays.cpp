// The alliance service's replay sharing: a battle of the player's log sent
// to the alliance chat.
#include "managers/alliance/AllianceManager.h"

#include "engine/app/Globals.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/RequestId.h"
#include "managers/session/TransactionManager.h"

namespace managers {

void AllianceManager::sendReplay(std::string_view content, const vo::BattleLogRecordVO& replay,
                                 MessagesCallback callback) {
    if (!isInAlliance())
        return;
    // The other side of the battle, whichever side the player fought on.
    const int32_t opponent =
        replay.m_AttackerId == game::Globals::playerID ? replay.m_DefenderId : replay.m_AttackerId;
    TransactionManager::queue(
        "sendAllianceReplay",
        TransactionManager::Callback([callback = std::move(callback)](const rt::ArrayPtr& data) {
            onSendReplayComplete(callback, data);
        }),
        std::string(content), vo::AllianceMessageVO::createReplayParams(replay.m_Id, opponent),
        lastReceivedMessageId(), newRequestId());
    TransactionManager::flush();
}

} // namespace managers
