#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace engine::vo {

// A chance to meet a beast (loot collections), under conditions.
class MonsterSpawnChanceVO : public rt::Object {
    RT_DECLARE_CLASS(MonsterSpawnChanceVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.MonsterSpawnChanceVO";

    MonsterSpawnChanceVO();

    // Condition records, handed to the event system as they are.
    rt::Value conditions = rt::Value::null();
    int32_t monsterID = 0;
    double spawnChance;
    int32_t monsterLevel = 0;
};

} // namespace engine::vo
