#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::vo {
class TimeLengthVO;
}

namespace managers::vo {

class BuildingUpgradeVO;

// A building definition: its type, what it offers visitors, its construction time, upgrade levels and
// craftable items. The building service reads it.
class BuildingTagVO : public engine::DefsTag {
    RT_DECLARE_CLASS(BuildingTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.BuildingTagVO";

    BuildingTagVO();

    // The total seconds of m_ConstructionTime, 0 without one.
    int32_t getConstructionTimeSeconds() const;
    bool requiresConstruction() const { return getConstructionTimeSeconds() > 0; }
    // The upgrade level's perk product; 1 for a level the list lacks.
    double getPerkMultiplier(int32_t level, int32_t perkType) const;
    // The upgrade levels as records (entries of another class are null).
    std::vector<std::shared_ptr<BuildingUpgradeVO>> upgradeList() const;
    // The entry at a level; null outside the list.
    std::shared_ptr<BuildingUpgradeVO> upgradeAt(int32_t level) const;
    // The same without taking a reference, for reads over many buildings
    // that keep nothing: valid while the upgrade list is unchanged.
    const BuildingUpgradeVO* peekUpgradeAt(int32_t level) const;
    int32_t upgradeCount() const;

    std::string type;
    std::string buildingClass;
    std::string visitorBehavior;
    int32_t visitorLootTable = 0;
    int32_t askFriendRequest = 0;
    int32_t m_SoundId = 0;
    // Null when the building is placed ready.
    std::shared_ptr<engine::vo::TimeLengthVO> m_ConstructionTime;
    // Vector.<BuildingUpgradeVO>; index 0 is the level as built.
    rt::Value upgrades;
    // Vector.<BuildingItemVO> or null.
    rt::Value items = rt::Value::null();
};

} // namespace managers::vo
