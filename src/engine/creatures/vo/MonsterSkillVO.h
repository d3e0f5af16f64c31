#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
template <typename T> class Vector;
} // namespace rt

namespace engine::vo {

class SkillTriggerVO;

// A beast's skill: a trigger, the point of an attack at which its actions
// apply, the actions and the effects that show them. The battle carries it
// out. Name and description arrive as localisation tags; the monster
// catalogue replaces them by their texts at start-up.
class MonsterSkillVO : public rt::Object {
    RT_DECLARE_CLASS(MonsterSkillVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.MonsterSkillVO";

    const std::string& name() const { return m_Name; }
    const std::string& description() const { return m_Description; }
    // The name and a colon in yellow, then the description in the field's own colour.
    std::string describeSkill() const;

    int32_t m_Id = 0;
    // A group stands for the skills of m_GroupSkills.
    bool m_Group = false;
    std::shared_ptr<rt::Vector<int32_t>> m_GroupSkills;
    std::string m_Name;
    std::string m_Description;
    std::shared_ptr<SkillTriggerVO> m_Trigger;
    // 0 attack start, 1 pre damage, 2 post damage, 3 final.
    int32_t m_ActionTiming = 0;
    // Of SkillActionVO.
    std::shared_ptr<rt::VectorObject> m_Actions;
    // Of MonsterSkillEffectVO.
    std::shared_ptr<rt::VectorObject> m_Effects;
    // Sound ids.
    std::shared_ptr<rt::Vector<int32_t>> m_Sounds;
};

} // namespace engine::vo
