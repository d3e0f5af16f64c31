#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
}

namespace managers::vo {

// One enumerated statistics value.
class StatOptionVO : public rt::Object {
    RT_DECLARE_CLASS(StatOptionVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.StatOptionVO";

    // The value's name, normalised (lower case, no spaces or underscores).
    std::string name;
    // The number that is sent for this value.
    int32_t id = 0;
    // Vector.<String>: further accepted names, normalised.
    std::shared_ptr<rt::VectorObject> aliases;

    StatOptionVO();
};

} // namespace managers::vo
