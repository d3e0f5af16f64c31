#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <limits>

namespace managers::prius {

// A compact row of the data file naming an item a building makes; the building service turns the rows
// into BuildingItemVOs.
class CraftableItemPrius : public rt::Object {
    RT_DECLARE_CLASS(CraftableItemPrius)

public:
    // The data file names the vo package, where the class once lived.
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.CraftableItemPrius";

    // The building definition's id.
    int32_t m_OwnerId = 0;
    int32_t m_Id = 0;
    double m_ItemId = std::numeric_limits<double>::quiet_NaN();
    // Vector.<CraftableUpgradeVO> or null.
    rt::Value m_CraftableUpgrades = rt::Value::null();
};

} // namespace managers::prius
