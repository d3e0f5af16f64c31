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

// When a skill fires: a trigger word and the conditions that must hold.
class SkillTriggerVO : public rt::Object {
    RT_DECLARE_CLASS(SkillTriggerVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.SkillTriggerVO";

    // A trigger word (MonsterManager's kSkillTrigger...).
    std::string m_Type;
    // Of SkillTriggerConditionVO.
    std::shared_ptr<rt::VectorObject> m_Conditions;
};

} // namespace engine::vo
