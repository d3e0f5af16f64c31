#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::vo {

// What a status does while it lasts.
class MonsterStatusActionVO : public rt::Object {
    RT_DECLARE_CLASS(MonsterStatusActionVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.MonsterStatusActionVO";

    // A status action word (MonsterManager's kStatusAction...).
    std::string m_Type;
    bool m_PercentBased = false;
    double m_Value = rt::num::kNaN;
    // Time value of a per-time action.
    int32_t m_OnTime = 0;
    // Stat index of a "stat change".
    int32_t m_Stat = 0;
};

} // namespace engine::vo
