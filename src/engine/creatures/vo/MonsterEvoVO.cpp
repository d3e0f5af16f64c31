/*
 * Registers the fields of an evolution stage. Both the localisation tag and the display name are
 * registered, although the name is derived from the tag.
 */
#include "engine/creatures/vo/MonsterEvoVO.h"

#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(MonsterEvoVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_DebugName", &MonsterEvoVO::m_DebugName);
    c.field("m_NameTag", &MonsterEvoVO::m_NameTag);
    c.field("m_Name", &MonsterEvoVO::m_Name);
    c.field("m_MaxLevel", &MonsterEvoVO::m_MaxLevel);
    // The two option lists and the loot list start null, not empty.
    c.field("m_OptionASkillIds", &MonsterEvoVO::m_OptionASkillIds);
    c.field("m_OptionBSkillIds", &MonsterEvoVO::m_OptionBSkillIds);
    c.field("m_RequiredLootIds", &MonsterEvoVO::m_RequiredLootIds);
    c.field("m_EvolutionCost", &MonsterEvoVO::m_EvolutionCost);
})

} // namespace engine::vo
