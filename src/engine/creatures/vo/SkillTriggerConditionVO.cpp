/*
 * Registers the fields of one trigger condition; the record carries data and has no method that
 * evaluates it.
 */
#include "engine/creatures/vo/SkillTriggerConditionVO.h"

#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(SkillTriggerConditionVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_Type", &SkillTriggerConditionVO::m_Type);
    c.field("m_Target", &SkillTriggerConditionVO::m_Target);
    c.field("m_IsTrue", &SkillTriggerConditionVO::m_IsTrue);
    // Starts as NaN, as do m_Chance and m_HealthPercent. Less-than, greater-than and equality
    // tests against NaN are false, so an unset number does not behave like 0.
    c.field("m_Value", &SkillTriggerConditionVO::m_Value);
    c.field("m_Timer", &SkillTriggerConditionVO::m_Timer);
    c.field("m_Chance", &SkillTriggerConditionVO::m_Chance);
    c.field("m_Op", &SkillTriggerConditionVO::m_Op);
    c.field("m_ElementId", &SkillTriggerConditionVO::m_ElementId);
    c.field("m_ElementCompare", &SkillTriggerConditionVO::m_ElementCompare);
    c.field("m_SideCompare", &SkillTriggerConditionVO::m_SideCompare);
    c.field("m_HealthPercent", &SkillTriggerConditionVO::m_HealthPercent);
    c.field("m_ShapeId", &SkillTriggerConditionVO::m_ShapeId);
    c.field("m_StatusId", &SkillTriggerConditionVO::m_StatusId);
    c.field("m_StatusTypeId", &SkillTriggerConditionVO::m_StatusTypeId);
    // Starts false, so a status condition that leaves it unset expects the status to be absent.
    c.field("m_HasStatus", &SkillTriggerConditionVO::m_HasStatus);
    c.field("m_Positions", &SkillTriggerConditionVO::m_Positions);
})

} // namespace engine::vo
