/*
 * Adds a text and an id to Event and carries both through cloning and printing.
 */
#include "rt/events/ErrorEvent.h"

namespace rt {

ErrorEvent::ErrorEvent(std::string type, bool bubbles, bool cancelable, std::string text, int errorID)
    : Event(std::move(type), bubbles, cancelable), m_Text(std::move(text)), m_ErrorID(errorID) {}

std::shared_ptr<Event> ErrorEvent::clone() const {
    // The copy takes text and id, but Event's copy constructor leaves it undispatched.
    return std::make_shared<ErrorEvent>(*this);
}

std::string ErrorEvent::toString() const {
    return formatToString("ErrorEvent",
                          {{"text", "\"" + m_Text + "\""}, {"errorID", std::to_string(m_ErrorID)}});
}

} // namespace rt
