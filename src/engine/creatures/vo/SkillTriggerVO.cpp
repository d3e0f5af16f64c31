/*
 * Registers the trigger word and its condition list under their member names, on the plain object
 * base.
 */
#include "engine/creatures/vo/SkillTriggerVO.h"

#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(SkillTriggerVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_Type", &SkillTriggerVO::m_Type);
    c.field("m_Conditions", &SkillTriggerVO::m_Conditions);
})

} // namespace engine::vo
