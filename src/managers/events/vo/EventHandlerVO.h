#pragma once

#include "rt/events/Delegate.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <string>

namespace gpu2d::events {
class Event;
}

namespace managers::vo {

// One listener of EventManager: an event listener (type "event", eventName)
// or a condition listener (type "condition", the watched list, the caller's
// id and data). Delegates compare by the member and object they bind, so a
// listener is found again by its callback.
class EventHandlerVO {
public:
    // (event) -> EventManager::STOP_PROPAGATION stops the later event listeners.
    using EventFunc = rt::Delegate<int32_t(gpu2d::events::Event&)>;
    // (event or null, callbackID, progress 0..3, callbackData)
    using ConditionFunc = rt::Delegate<void(const gpu2d::events::Event*, int32_t, int32_t, const rt::Value&)>;

    // The callback of its type.
    EventFunc eventFunc;
    ConditionFunc func;
    std::string type;
    std::string name;
    // The caller's own Vector.<GameConditionVO>, not a copy.
    rt::Value conditions;
    int32_t callbackID = 0;
    rt::Value callbackData = rt::Value::null();
    std::string eventName;
    int32_t priority = 0;
};

} // namespace managers::vo
