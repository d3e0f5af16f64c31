/*
 * Builds, copies and prints the event that carries the message of a failed parse; clone() goes
 * through the copy constructor, so the copy keeps both the base event's fields and the text.
 */
#include "formats/zip/ZipErrorEvent.h"

namespace formats::zip {

ZipErrorEvent::ZipErrorEvent(std::string type, std::string text, bool bubbles, bool cancelable)
    : rt::Event(std::move(type), bubbles, cancelable), m_Text(std::move(text)) {}

ZipErrorEvent::ZipErrorEvent(const ZipErrorEvent& other) : rt::Event(other), m_Text(other.m_Text) {}

ZipErrorEvent::~ZipErrorEvent() = default;

std::shared_ptr<rt::Event> ZipErrorEvent::clone() const {
    return std::make_shared<ZipErrorEvent>(*this);
}

std::string ZipErrorEvent::toString() const {
    return formatToString("ZipErrorEvent", {{"text", "\"" + m_Text + "\""}});
}

} // namespace formats::zip
