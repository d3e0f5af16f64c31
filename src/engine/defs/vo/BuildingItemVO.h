#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace managers::prius {
class CraftableItemPrius;
}

namespace managers::vo {

// An item a building can craft, with one entry per craft level.
class BuildingItemVO : public rt::Object {
    RT_DECLARE_CLASS(BuildingItemVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.BuildingItemVO";

    // The loot id as an int (a NaN id reads 0).
    int32_t getItemId() const;
    void setItemId(int32_t id) { m_ItemId = id; }
    int32_t getId() const { return m_Id; }
    void setId(int32_t id) { m_Id = id; }

    // Costs at a craft level, clamped to the last level; null without levels.
    rt::Value getBuildCost(int32_t level) const;
    rt::Value getUpgradeCost(int32_t level) const;
    void setBuildCost(int32_t level, const rt::Value& costs);
    void setUpgradeCost(int32_t level, const rt::Value& costs);
    // At the exact level; 0 (and no change) for a level the list lacks.
    int32_t getRequiredUpgrade(int32_t level) const;
    void setRequiredUpgrade(int32_t level, int32_t value);
    double getBuildTimeInSeconds(int32_t level) const;
    void setBuildTimeInSeconds(int32_t level, double seconds);
    double getUpgradeTimeInSeconds(int32_t level) const;
    void setUpgradeTimeInSeconds(int32_t level, double seconds);
    int32_t getUpgradeCount() const;

    // A new item from a stored row; the craft levels are shared, not copied.
    static std::shared_ptr<BuildingItemVO> initFromPrius(const managers::prius::CraftableItemPrius& row);

    int32_t m_Id = 0;
    // A loot definition id.
    double m_ItemId = std::numeric_limits<double>::quiet_NaN();
    // Vector.<CraftableUpgradeVO> or null.
    rt::Value m_CraftableUpgrades = rt::Value::null();
};

} // namespace managers::vo
