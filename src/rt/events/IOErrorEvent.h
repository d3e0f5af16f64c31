#pragma once

#include "rt/events/ErrorEvent.h"

#include <memory>
#include <string>

namespace rt {

// A failed read, write or transfer ("ioError"), e.g. a loader's
// "Error #2032: Stream Error. URL: http://...".
class IOErrorEvent : public ErrorEvent {
public:
    static constexpr const char* kIoError = Event::kIoError;

    explicit IOErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                          std::string text = "", int errorID = 0);

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;
};

} // namespace rt
