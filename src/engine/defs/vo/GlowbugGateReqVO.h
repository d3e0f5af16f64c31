#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace engine::vo {

// A gate of a level that opens for glowbugs: how many of each colour.
class GlowbugGateReqVO : public rt::Object {
    RT_DECLARE_CLASS(GlowbugGateReqVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.GlowbugGateReqVO";

    GlowbugGateReqVO();
    // The amount for colour `index`, clamped into the list (0 for an empty list).
    int32_t getCost(int32_t index) const;

    // Glowbugs per colour, indexed by colour.
    rt::Value costsPerColor;
};

} // namespace engine::vo
