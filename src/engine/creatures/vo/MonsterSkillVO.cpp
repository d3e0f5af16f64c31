/*
 * Registers a skill's record with the class registry and builds the marked-up text that describes
 * it.
 */
#include "engine/creatures/vo/MonsterSkillVO.h"

#include "engine/creatures/vo/SkillTriggerVO.h"
#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(MonsterSkillVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &MonsterSkillVO::m_Id);
    c.field("m_Group", &MonsterSkillVO::m_Group);
    c.field("m_GroupSkills", &MonsterSkillVO::m_GroupSkills);
    c.field("m_Name", &MonsterSkillVO::m_Name);
    c.field("m_Description", &MonsterSkillVO::m_Description);
    c.field("m_Trigger", &MonsterSkillVO::m_Trigger);
    c.field("m_ActionTiming", &MonsterSkillVO::m_ActionTiming);
    c.field("m_Actions", &MonsterSkillVO::m_Actions);
    c.field("m_Effects", &MonsterSkillVO::m_Effects);
    c.field("m_Sounds", &MonsterSkillVO::m_Sounds);
    // The texts the art binds ("skill$name").
    c.reader("name", &MonsterSkillVO::name);
    // Gives the same string as the m_Description field, under a second name.
    c.reader("description", &MonsterSkillVO::description);
})

std::string MonsterSkillVO::describeSkill() const {
    // The result is markup, so it needs a text field that renders HTML. "Bite" and "Hits twice"
    // show as "Bite: Hits twice".
    return "<font color=\"#ffff00\">" + m_Name + ": </font>" + m_Description;
}

} // namespace engine::vo
