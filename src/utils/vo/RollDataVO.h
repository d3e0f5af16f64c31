#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>

namespace utils::vo {

// How many draws a roll on a table makes: a fixed range, a taper, explicit
// per-draw chances, or one independent trial per entry.
class RollDataVO : public rt::Object {
    RT_DECLARE_CLASS(RollDataVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.utils.vo.RollDataVO";

    // One of RollTable's roll types.
    int32_t rollType = 0;
    int32_t min = 0;
    int32_t max = 0;
    double taperFactor;
    // Probabilities from 0 to 1, one per further draw; null when none.
    rt::Value explicitChances = rt::Value::null();

    RollDataVO();
};

} // namespace utils::vo
