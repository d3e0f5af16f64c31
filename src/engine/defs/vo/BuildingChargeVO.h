#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>

namespace engine::vo {
class TimeLengthVO;
}

namespace managers::vo {

// The level charge (overdrive) of a building level: its price, duration and factor.
class BuildingChargeVO : public rt::Object {
    RT_DECLARE_CLASS(BuildingChargeVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.BuildingChargeVO";

    // Vector.<CostVO> or null.
    rt::Value m_Costs = rt::Value::null();
    std::shared_ptr<engine::vo::TimeLengthVO> m_DurationTime;
    int32_t m_Multiplier = 0;
};

} // namespace managers::vo
