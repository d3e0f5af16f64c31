#pragma once

#include "rt/events/Event.h"

#include <memory>
#include <string>

namespace rt {

// The runtime's text event: "textInput" before typed text goes into an input
// field (cancelable: preventing it keeps the text out), "link" for a clicked
// "event:" link.
class TextEvent : public Event {
public:
    static constexpr const char* kTextInput = "textInput";
    static constexpr const char* kLink = "link";

    explicit TextEvent(std::string type, bool bubbles = false, bool cancelable = false, std::string text = {});

    const std::string& text() const { return m_Text; }
    void setText(std::string text) { m_Text = std::move(text); }

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;

private:
    std::string m_Text;
};

} // namespace rt
