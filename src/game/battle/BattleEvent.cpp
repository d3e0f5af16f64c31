#include "game/battle/BattleEvent.h"

#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleSkill.h"
#include "game/battle/BattleStatusEffect.h"

#include <string>

namespace game::battle {

BattleEvent::BattleEvent(std::string_view type) : Event(std::string(type), false, nullptr) {}

BattleEvent::~BattleEvent() = default;

} // namespace game::battle
