#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <limits>

namespace managers::vo {

// An item a building can craft, with one entry per craft level.
class BuildingItemVO : public rt::Object {
    RT_DECLARE_CLASS(BuildingItemVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.BuildingItemVO";

    // The loot id as an int (a NaN id reads 0).
    int32_t getItemId() const;

    int32_t m_Id = 0;
    // A loot definition id.
    double m_ItemId = std::numeric_limits<double>::quiet_NaN();
    // Vector.<CraftableUpgradeVO> or null.
    rt::Value m_CraftableUpgrades = rt::Value::null();
};

} // namespace managers::vo
