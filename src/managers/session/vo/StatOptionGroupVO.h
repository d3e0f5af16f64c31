#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
}

namespace managers::vo {

// A named list of enumerated statistics values.
class StatOptionGroupVO : public rt::Object {
    RT_DECLARE_CLASS(StatOptionGroupVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.StatOptionGroupVO";

    std::string name;
    // Referred to by StatVO::optionGroupID; a group with id 0 is not imported.
    int32_t id = 0;
    // Vector.<String>; declared by the data, never read.
    std::shared_ptr<rt::VectorObject> aliases;
    // Vector.<StatOptionVO>: the group's values in order.
    std::shared_ptr<rt::VectorObject> options;

    StatOptionGroupVO();
};

} // namespace managers::vo
