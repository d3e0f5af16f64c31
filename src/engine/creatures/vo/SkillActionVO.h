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

// One thing a skill does: an action word, its target and its amount.
class SkillActionVO : public rt::Object {
    RT_DECLARE_CLASS(SkillActionVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.SkillActionVO";

    // An action word (MonsterManager's kSkillAction...).
    std::string m_Type;
    // A target word.
    std::string m_Target;
    // m_Value is a percentage rather than an amount.
    bool m_PercentBased = false;
    double m_Value = rt::num::kNaN;
    // Stat index: 0 attack, 1 defense, 2 speed, 3 health.
    int32_t m_Stat = 0;
    int32_t m_StatusId = 0;
    int32_t m_StatusTypeId = 0;
    // An attack shape of the monster catalogue.
    int32_t m_ShapeId = 0;
    // Element of a group selection.
    int32_t m_GroupElementId = 0;
    // Count of a random selection.
    int32_t m_RandomCount = 0;
    // Formation positions.
    std::shared_ptr<rt::Vector<int32_t>> m_Positions;
};

} // namespace engine::vo
