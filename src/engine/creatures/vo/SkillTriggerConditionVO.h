#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
template <typename T> class Vector;
} // namespace rt

namespace engine::vo {

// One condition of a skill's trigger: a condition word, whose state it tests
// and what it compares against.
class SkillTriggerConditionVO : public rt::Object {
    RT_DECLARE_CLASS(SkillTriggerConditionVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.SkillTriggerConditionVO";

    // A condition word (MonsterManager's kSkillTriggerCondition...).
    std::string m_Type;
    // A target word: whose state is tested.
    std::string m_Target;
    // The truth value the test expects.
    bool m_IsTrue = false;
    double m_Value = rt::num::kNaN;
    // Time of a "cooldown" condition.
    int32_t m_Timer = 0;
    // Chance of a "percent chance" condition.
    double m_Chance = rt::num::kNaN;
    // Comparison operator code.
    uint32_t m_Op = 0;
    int32_t m_ElementId = 0;
    // Element relation code.
    int32_t m_ElementCompare = 0;
    // Same side or not.
    bool m_SideCompare = false;
    // A health fraction.
    double m_HealthPercent = rt::num::kNaN;
    int32_t m_ShapeId = 0;
    int32_t m_StatusId = 0;
    int32_t m_StatusTypeId = 0;
    // Whether the test expects the status present.
    bool m_HasStatus = false;
    // Formation positions.
    std::shared_ptr<rt::Vector<int32_t>> m_Positions;
};

} // namespace engine::vo
