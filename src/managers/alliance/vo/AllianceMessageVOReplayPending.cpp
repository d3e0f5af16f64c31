// Replay sharing waits for the battle log's records in this layer: until
// then a replay message loads nothing and sharing sends nothing.
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "rt/app/Log.h"

namespace managers {

void AllianceManager::sendReplay(std::string_view, const vo::BattleLogRecordVO&, MessagesCallback) {
    rt::Log::warning("AllianceManager", "sendReplay: no battle records");
}

namespace vo {

void AllianceMessageVO::loadReplay() {}
void AllianceMessageVO::onReplayLoaded(const std::shared_ptr<BattleLogRecordVO>&) {}
void AllianceMessageVO::onOpponentLoaded(const std::shared_ptr<PlayerInfoVO>&) {}
void AllianceMessageVO::onPlayerLoaded(const std::shared_ptr<PlayerInfoVO>&) {}
void AllianceMessageVO::loadPlayersInfos() {}

} // namespace vo
} // namespace managers
