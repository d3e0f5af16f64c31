#pragma once

#include "rt/events/Event.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {

class InteractiveObject;

// The runtime's focus event: dispatched on the object losing ("focusOut")
// or gaining ("focusIn") the stage's focus, and before a pointer press or a
// key moves it ("mouseFocusChange", "keyFocusChange"; cancelable, which keeps
// the focus where it is).
class FocusEvent : public Event {
public:
    static constexpr const char* kFocusIn = "focusIn";
    static constexpr const char* kFocusOut = "focusOut";
    static constexpr const char* kKeyFocusChange = "keyFocusChange";
    static constexpr const char* kMouseFocusChange = "mouseFocusChange";

    explicit FocusEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        InteractiveObject* relatedObject = nullptr, bool shiftKey = false, uint32_t keyCode = 0);

    // The other object of the change: the one gaining the focus for
    // "focusOut", the one losing it for "focusIn"; null when none.
    InteractiveObject* relatedObject() const;
    void setRelatedObject(InteractiveObject* relatedObject);
    bool shiftKey() const { return m_IsShiftKey; }
    uint32_t keyCode() const { return m_KeyCode; }

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;

private:
    std::weak_ptr<EventDispatcher* const> m_RelatedObject;
    bool m_IsShiftKey = false;
    uint32_t m_KeyCode = 0;
};

} // namespace rt
