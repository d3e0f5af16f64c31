/*
 * Looks up a gate's price for one colour, tolerating indexes outside the list.
 */
#include "engine/defs/vo/GlowbugGateReqVO.h"

#include "engine/defs/TagListFields.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <algorithm>

namespace engine::vo {

RT_DEFINE_CLASS(GlowbugGateReqVO, "com.vexmoor.engine.vo", rt::Object,
                [](auto& c) { c.field("costsPerColor", &GlowbugGateReqVO::costsPerColor); })

GlowbugGateReqVO::GlowbugGateReqVO() : costsPerColor(rt::Vector<double>::create()) {}

int32_t GlowbugGateReqVO::getCost(int32_t index) const {
    const std::vector<double> amounts = engine::TagListFields::numbers(costsPerColor);
    // Must precede the clamp: with no amounts `last` would be -1, below the lower bound 0, which
    // std::clamp does not allow.
    if (amounts.empty())
        return 0;
    const int32_t last = static_cast<int32_t>(amounts.size()) - 1;
    // With amounts {5, 3}, index 7 gives 3 and index -1 gives 5.
    return rt::num::toInt32(amounts[static_cast<size_t>(std::clamp(index, 0, last))]);
}

} // namespace engine::vo
