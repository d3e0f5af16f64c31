/*
 * Registers the spawn list and formation id once, for the battle records derived from this class.
 */
#include "engine/defs/BattleTag.h"

namespace engine {

RT_DEFINE_CLASS(BattleTag, "com.vexmoor.engine", DefsTag, [](auto& c) {
    c.field("m_SpawnInfo", &BattleTag::m_SpawnInfo);
    c.field("m_FormationId", &BattleTag::m_FormationId);
})

} // namespace engine
