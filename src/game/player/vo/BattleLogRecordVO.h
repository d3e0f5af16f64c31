#pragma once

#include "managers/combat/vo/BattleLogRecordVO.h"

namespace game::vo {

// The record lives with PvpManager in the managers layer, which builds it.
using BattleLogRecordVO = managers::vo::BattleLogRecordVO;
using PlayerInfoVO = managers::PlayerInfoVO;

} // namespace game::vo
