/*
 * Registers the conditions, beast, chance and level of a spawn; the constructor sets the chance to
 * NaN, which keeps an unset one distinct from zero.
 */
#include "engine/creatures/vo/MonsterSpawnChanceVO.h"

#include "rt/lang/Num.h"

namespace engine::vo {

RT_DEFINE_CLASS(MonsterSpawnChanceVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("conditions", &MonsterSpawnChanceVO::conditions);
    c.field("monsterID", &MonsterSpawnChanceVO::monsterID);
    c.field("spawnChance", &MonsterSpawnChanceVO::spawnChance);
    c.field("monsterLevel", &MonsterSpawnChanceVO::monsterLevel);
})

MonsterSpawnChanceVO::MonsterSpawnChanceVO() : spawnChance(rt::num::kNaN) {}

} // namespace engine::vo
