#pragma once

#include "engine/DefsTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::vo {
class TimeLengthVO;
}

namespace managers::vo {

// A building definition: its type, what it offers visitors, its construction time, upgrade levels and
// craftable items. The building service reads it.
class BuildingTagVO : public engine::DefsTag {
    RT_DECLARE_CLASS(BuildingTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.BuildingTagVO";

    BuildingTagVO();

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
