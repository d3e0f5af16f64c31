/*
 * Registers the five roll settings under their names with the class registry and starts the taper
 * factor as NaN, which no set number equals.
 */
#include "utils/vo/RollDataVO.h"

#include "rt/lang/Num.h"

namespace utils::vo {

RT_DEFINE_CLASS(RollDataVO, "com.vexmoor.utils.vo", rt::Object, [](auto& c) {
    c.field("rollType", &RollDataVO::rollType);
    c.field("min", &RollDataVO::min);
    c.field("max", &RollDataVO::max);
    c.field("taperFactor", &RollDataVO::taperFactor);
    c.field("explicitChances", &RollDataVO::explicitChances);
})

RollDataVO::RollDataVO() : taperFactor(rt::num::kNaN) {}

} // namespace utils::vo
