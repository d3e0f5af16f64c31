/*
 * Builds, copies and prints a text event that owns its string.
 */
#include "rt/events/TextEvent.h"

namespace rt {

TextEvent::TextEvent(std::string type, bool bubbles, bool cancelable, std::string text)
    : Event(std::move(type), bubbles, cancelable), m_Text(std::move(text)) {}

std::shared_ptr<Event> TextEvent::clone() const {
    return std::make_shared<TextEvent>(*this);
}

// The text is printed as stored, in quotes even when empty.
std::string TextEvent::toString() const {
    return formatToString("TextEvent", {{"text", "\"" + m_Text + "\""}});
}

} // namespace rt
