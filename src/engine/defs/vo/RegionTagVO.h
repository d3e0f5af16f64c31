#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace engine::vo {

// A region of a level. The data spells the unlock description's field with two n.
class RegionTagVO : public rt::Object {
    RT_DECLARE_CLASS(RegionTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.RegionTagVO";

    // Region id within the level.
    int32_t region = 0;
    std::string locNameTag;
    // Set from locNameTag when the catalogue localises.
    std::string localizedName;
    // The region must be unlocked before it opens.
    bool locked = false;
    std::string displayType;
    std::string unnlockDescriptionTag;
    std::string audioBank;
};

} // namespace engine::vo
