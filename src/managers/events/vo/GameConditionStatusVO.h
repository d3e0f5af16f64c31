#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <limits>

namespace managers::vo {

// How far one condition has come: made by its first evaluation and kept on
// the condition, so every user of a list shares its progress.
class GameConditionStatusVO : public rt::Object {
    RT_DECLARE_CLASS(GameConditionStatusVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.GameConditionStatusVO";

    bool complete = false;
    // Subtracted from curCount; the evaluation never sets it.
    int32_t startCount = 0;
    int32_t curCount = 0;
    int32_t reqCount = 0;
    bool costReady = false;
    double percentComplete = std::numeric_limits<double>::quiet_NaN();
    // The count's change at the last event-driven evaluation.
    double lastChange = 0;

    // max(curCount - startCount, 0)
    int32_t getRealCount() const;
    // reqCount once complete, else the real count.
    int32_t getCount() const;
};

} // namespace managers::vo
