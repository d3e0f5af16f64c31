/*
 * Carries a finished archive entry through the event system; copies and clones point to the same
 * ZipFile, not to a duplicate of it.
 */
#include "formats/zip/ZipEvent.h"

#include "formats/zip/ZipFile.h"

namespace formats::zip {

ZipEvent::ZipEvent(std::string type, ZipFilePtr file, bool bubbles, bool cancelable)
    : rt::Event(std::move(type), bubbles, cancelable), m_File(std::move(file)) {}

ZipEvent::ZipEvent(const ZipEvent& other) : rt::Event(other), m_File(other.m_File) {}

ZipEvent::~ZipEvent() = default;

std::shared_ptr<rt::Event> ZipEvent::clone() const {
    return std::make_shared<ZipEvent>(*this);
}

std::string ZipEvent::toString() const {
    std::string text = "[ZipEvent type=\"" + type() + "\"";
    // The name is read from the entry at the time of the call; an event without an entry prints an
    // empty one.
    text += " filename=\"" + (m_File ? m_File->filename() : std::string()) + "\"";
    text += bubbles() ? " bubbles=true" : " bubbles=false";
    text += cancelable() ? " cancelable=true" : " cancelable=false";
    text += " eventPhase=" + std::to_string(static_cast<uint32_t>(eventPhase()));
    text += "]";
    return text;
}

} // namespace formats::zip
