/*
 * Builds, copies and prints an HTTP status event; the headers and URL are not constructor
 * arguments and stay empty until their setters run.
 */
#include "rt/events/HTTPStatusEvent.h"

namespace rt {

HTTPStatusEvent::HTTPStatusEvent(std::string type, bool bubbles, bool cancelable, int status, bool redirected)
    : Event(std::move(type), bubbles, cancelable), m_Status(status), m_Redirected(redirected) {}

std::shared_ptr<Event> HTTPStatusEvent::clone() const {
    return std::make_shared<HTTPStatusEvent>(*this);
}

// An empty URL prints as null without quotes, and the response headers are left out.
std::string HTTPStatusEvent::toString() const {
    return formatToString("HTTPStatusEvent",
                          {{"status", std::to_string(m_Status)},
                           {"redirected", m_Redirected ? "true" : "false"},
                           {"responseURL", m_ResponseURL.empty() ? "null" : "\"" + m_ResponseURL + "\""}});
}

} // namespace rt
