#pragma once

#include "rt/events/Event.h"

#include <memory>
#include <string>

namespace rt {

// The runtime's error event: a text and a numeric error id.
class ErrorEvent : public Event {
public:
    static constexpr const char* kError = Event::kError;

    explicit ErrorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                        std::string text = "", int errorID = 0);

    const std::string& text() const { return m_Text; }
    int errorID() const { return m_ErrorID; }

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;

private:
    std::string m_Text;
    int m_ErrorID = 0;
};

} // namespace rt
