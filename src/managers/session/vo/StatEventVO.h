#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
}

namespace managers::vo {

// One statistics event that may be sent, with its parameters.
class StatEventVO : public rt::Object {
    RT_DECLARE_CLASS(StatEventVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.StatEventVO";

    // Sent as "eventID"; an event with id 0 is not imported.
    int32_t id = 0;
    // The event name that callers pass.
    std::string name;
    // Vector.<StatVO>: the event's parameters in their declared order.
    std::shared_ptr<rt::VectorObject> stats;

    StatEventVO();
};

} // namespace managers::vo
