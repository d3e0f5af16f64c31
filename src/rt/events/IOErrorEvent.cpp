/*
 * An I/O error event that leaves its text and error number to ErrorEvent and adds its own copying
 * and printed form.
 */
#include "rt/events/IOErrorEvent.h"

namespace rt {

IOErrorEvent::IOErrorEvent(std::string type, bool bubbles, bool cancelable, std::string text, int errorID)
    : ErrorEvent(std::move(type), bubbles, cancelable, std::move(text), errorID) {}

std::shared_ptr<Event> IOErrorEvent::clone() const {
    return std::make_shared<IOErrorEvent>(*this);
}

// The quotes are kept around an empty text.
std::string IOErrorEvent::toString() const {
    return formatToString("IOErrorEvent",
                          {{"text", "\"" + text() + "\""}, {"errorID", std::to_string(errorID())}});
}

} // namespace rt
