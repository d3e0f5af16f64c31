/*
 * A security error event built on ErrorEvent, which receives the text and number passed through
 * here.
 */
#include "rt/events/SecurityErrorEvent.h"

namespace rt {

SecurityErrorEvent::SecurityErrorEvent(std::string type, bool bubbles, bool cancelable, std::string text,
                                       int errorID)
    : ErrorEvent(std::move(type), bubbles, cancelable, std::move(text), errorID) {}

// Copying through the concrete type keeps an event that is dispatched again a SecurityErrorEvent.
std::shared_ptr<Event> SecurityErrorEvent::clone() const {
    return std::make_shared<SecurityErrorEvent>(*this);
}

std::string SecurityErrorEvent::toString() const {
    return formatToString("SecurityErrorEvent",
                          {{"text", "\"" + text() + "\""}, {"errorID", std::to_string(errorID())}});
}

} // namespace rt
