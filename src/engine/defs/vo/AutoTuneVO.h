#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace managers::vo {

// How a level tunes its opponents' levels to the player's pets.
class AutoTuneVO : public rt::Object {
    RT_DECLARE_CLASS(AutoTuneVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.AutoTuneVO";

    // "default", "no tuning" or "match highest pet".
    std::string type;
    double multiplier = 1.0;
    double addVal = 0;
};

} // namespace managers::vo
