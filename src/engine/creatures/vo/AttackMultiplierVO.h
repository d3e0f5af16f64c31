#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers::vo {

// A multiplier that applies to attacks of one type code.
class AttackMultiplierVO : public rt::Object {
    RT_DECLARE_CLASS(AttackMultiplierVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.AttackMultiplierVO";

    int32_t type = 0;
    double multiplier = rt::num::kNaN;
};

} // namespace managers::vo
