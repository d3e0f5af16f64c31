/*
 * Registers the fields of a skill action, one flat record whatever the action word.
 */
#include "engine/creatures/vo/SkillActionVO.h"

#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(SkillActionVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_Type", &SkillActionVO::m_Type);
    c.field("m_Target", &SkillActionVO::m_Target);
    c.field("m_PercentBased", &SkillActionVO::m_PercentBased);
    // Has to be read together with m_PercentBased; it starts as NaN, so an unset amount is not
    // zero.
    c.field("m_Value", &SkillActionVO::m_Value);
    c.field("m_Stat", &SkillActionVO::m_Stat);
    c.field("m_StatusId", &SkillActionVO::m_StatusId);
    c.field("m_StatusTypeId", &SkillActionVO::m_StatusTypeId);
    c.field("m_ShapeId", &SkillActionVO::m_ShapeId);
    c.field("m_GroupElementId", &SkillActionVO::m_GroupElementId);
    c.field("m_RandomCount", &SkillActionVO::m_RandomCount);
    // Null until assigned, unlike the ids above, which start at 0.
    c.field("m_Positions", &SkillActionVO::m_Positions);
})

} // namespace engine::vo
