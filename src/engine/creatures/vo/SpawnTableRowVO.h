/*
 * Holds one spawn table row as plain numbers whose defaults tell an unset chance or rarity from a
 * real 0.
 */
#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <limits>

namespace managers::vo {

// A row of a level's spawn table.
class SpawnTableRowVO : public rt::Object {
    RT_DECLARE_CLASS(SpawnTableRowVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.SpawnTableRowVO";

    int32_t id = 0;
    int32_t minLevel = 0;
    int32_t maxLevel = 0;
    // NaN compares false with every number, so a test such as chance > 0 fails for an unset row.
    double chance = std::numeric_limits<double>::quiet_NaN();
    double rarity = std::numeric_limits<double>::quiet_NaN();
};

} // namespace managers::vo
