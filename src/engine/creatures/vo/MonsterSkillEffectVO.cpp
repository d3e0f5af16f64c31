/*
 * Registers the four fields of a skill's visual effect with the class registry; a new record has a
 * white tint and no file.
 */
#include "engine/creatures/vo/MonsterSkillEffectVO.h"

#include "engine/defs/vo/FilenameTagVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(MonsterSkillEffectVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_Target", &MonsterSkillEffectVO::m_Target);
    c.field("m_Filename", &MonsterSkillEffectVO::m_Filename);
    c.field("m_Anim", &MonsterSkillEffectVO::m_Anim);
    c.field("m_Tint", &MonsterSkillEffectVO::m_Tint);
})

} // namespace engine::vo
