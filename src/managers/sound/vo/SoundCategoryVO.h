#pragma once

#include "rt/lang/ClassRegistry.h"

#include <string>

namespace managers::vo {

// A volume category: every sound definition naming it plays at this factor.
class SoundCategoryVO : public rt::Object {
    RT_DECLARE_CLASS(SoundCategoryVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.SoundCategoryVO";

    std::string name;
    double volume = 1;
};

} // namespace managers::vo
