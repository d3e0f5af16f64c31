#pragma once

#include "rt/events/Event.h"
#include "rt/lang/Object.h"

#include <functional>
#include <string>

namespace engine {

// The callbacks of one request. The owner hands funcHandle and errorHandle
// to an event source; their handlers reach onComplete or onError through
// this record.
class CurryCallbackObject : public rt::Object {
public:
    // The address or path the callbacks concern.
    std::string urlStr;
    // Listeners for the event source: success and failure.
    rt::EventListener funcHandle;
    rt::EventListener errorHandle;
    // What the owner wants called.
    std::function<void()> onComplete;
    std::function<void()> onError;
};

} // namespace engine
