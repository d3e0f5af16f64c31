#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers::vo {

// One step of a rarity's table of hourly lunar increments by level.
class LunarPerLevelVO : public rt::Object {
    RT_DECLARE_CLASS(LunarPerLevelVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.LunarPerLevelVO";

    int32_t m_Level = 0;
    int32_t m_Lunar = 0;
};

} // namespace managers::vo
