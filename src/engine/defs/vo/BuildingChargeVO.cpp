/*
 * Registers the charge's price, duration and factor by name; price and duration may both be null,
 * the factor starts at 0.
 */
#include "engine/defs/vo/BuildingChargeVO.h"

#include "engine/defs/vo/TimeLengthVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(BuildingChargeVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Costs", &BuildingChargeVO::m_Costs);
    c.field("m_DurationTime", &BuildingChargeVO::m_DurationTime);
    c.field("m_Multiplier", &BuildingChargeVO::m_Multiplier);
})

} // namespace managers::vo
