/*
 * Declares the event a listener receives when an archive cannot be parsed: a base event plus a
 * message string that is fixed at construction.
 */
#pragma once

#include "rt/events/Event.h"

#include <memory>
#include <string>

namespace formats::zip {

// Announces a failed archive parse; `text` is the error's message.
class ZipErrorEvent : public rt::Event {
public:
    static constexpr const char* PARSE_ERROR = "parseError";

    explicit ZipErrorEvent(std::string type, std::string text = "", bool bubbles = false,
                           bool cancelable = false);
    ZipErrorEvent(const ZipErrorEvent& other);
    ~ZipErrorEvent() override;

    const std::string& text() const { return m_Text; }

    // Copies as the derived type, so the text survives a copy made through a base pointer.
    std::shared_ptr<rt::Event> clone() const override;
    std::string toString() const override;

private:
    std::string m_Text;
};

} // namespace formats::zip
