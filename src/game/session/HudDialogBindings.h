#pragma once

#include "game/session/GameServices.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace managers::vo {
class BattleLogRecordVO;
}

namespace game {

namespace vo {
using BattleLogRecordVO = ::managers::vo::BattleLogRecordVO;
}

// The session controller's dialogs through the dialog factory, for the
// game's installed GameServices (HudDialogBindings.cpp).
std::shared_ptr<GameServices::WaitingDialog> gettingAttackedDialogBinding();
// Options {"mode": mode}, with "event": pool for mode 1 (a tournament).
void tournamentDialogBinding(int32_t mode, const rt::Value& pool);
void loginBattleReportDialogBinding(const std::vector<std::shared_ptr<vo::BattleLogRecordVO>>& records);

} // namespace game
