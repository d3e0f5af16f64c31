#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers::vo {

// One declared parameter of a statistics event.
class StatVO : public rt::Object {
    RT_DECLARE_CLASS(StatVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.StatVO";

    // The key under which callers pass the value.
    std::string name;
    // One of StatsManager's stat types.
    std::string type;
    // For "options": the option group that maps names to numbers.
    int32_t optionGroupID = 0;
};

} // namespace managers::vo
