/*
 * Pairs each battle event's name, which the base Event carries, with its enum number, left empty
 * when the name is unknown.
 */
#include "game/battle/BattleEvent.h"

#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleSkill.h"
#include "game/battle/BattleStatusEffect.h"

#include <string>

namespace game::battle {

// The index in kNames is the enum value, so both lists must keep the same order; "kItemUsed"
// yields ItemRemoved.
std::optional<BattleEventType> BattleEvent::typeOf(std::string_view name) {
    for (size_t index = 0; index < kNames.size(); ++index) {
        if (kNames[index] == name)
            return static_cast<BattleEventType>(index);
    }
    return std::nullopt;
}

BattleEvent::BattleEvent(BattleEventType type)
    : Event(std::string(nameOf(type)), false, nullptr), m_BattleType(type) {}

BattleEvent::BattleEvent(std::string_view type) : Event(std::string(type), false, nullptr), m_BattleType(typeOf(type)) {}

BattleEvent::~BattleEvent() = default;

} // namespace game::battle
