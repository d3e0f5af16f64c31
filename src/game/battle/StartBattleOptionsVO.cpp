/*
 * Registers six fields of the battle start options by name with the class registry; the completion
 * call, its parameters, the background filename tag and the loot multiplier macro are not among
 * them.
 */
#include "game/battle/StartBattleOptionsVO.h"

#include "engine/defs/vo/FilenameTagVO.h"

namespace game::battle {

RT_DEFINE_CLASS(StartBattleOptionsVO, "com.vexmoor.game.battle", rt::Object, [](auto& c) {
    c.field("m_BossBattle", &StartBattleOptionsVO::m_BossBattle);
    c.field("m_JackLoot", &StartBattleOptionsVO::m_JackLoot);
    c.field("m_ChestOptions", &StartBattleOptionsVO::m_ChestOptions);
    c.field("m_BattleIndex", &StartBattleOptionsVO::m_BattleIndex);
    c.field("m_CleanupEnemyMonsters", &StartBattleOptionsVO::m_CleanupEnemyMonsters);
    c.field("m_BackgroundId", &StartBattleOptionsVO::m_BackgroundId);
})

} // namespace game::battle
