#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace engine {

// What enemies a battle spawns and the formation they stand in; campaign and challenge battles extend
// it.
class BattleTag : public DefsTag {
    RT_DECLARE_CLASS(BattleTag)

public:
    // Vector.<SpawnInfoVO>, one per enemy.
    rt::Value m_SpawnInfo = rt::Value::null();
    // A BattleFormationTag id.
    int32_t m_FormationId = 0;
};

} // namespace engine
