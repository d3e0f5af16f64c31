#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <limits>

namespace managers::vo {

// A perk of a building level: its type and value.
class BuildingPerkVO : public rt::Object {
    RT_DECLARE_CLASS(BuildingPerkVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.BuildingPerkVO";

    int32_t m_Type = 0;
    double m_Value = std::numeric_limits<double>::quiet_NaN();
};

} // namespace managers::vo
