#pragma once

#include "rt/events/Event.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {

// The runtime's keyboard event. keyCode uses the runtime's key codes (the
// Windows virtual-key numbers: A = 65, Enter = 13, Escape = 27, Back on
// Android = 16777238); charCode is the character's code, 0 for none.
class KeyboardEvent : public Event {
public:
    static constexpr const char* kKeyDown = "keyDown";
    static constexpr const char* kKeyUp = "keyUp";

    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false,
                           uint32_t charCode = 0, uint32_t keyCode = 0, uint32_t keyLocation = 0,
                           bool ctrlKey = false, bool altKey = false, bool shiftKey = false);

    uint32_t charCode() const { return m_CharCode; }
    uint32_t keyCode() const { return m_KeyCode; }
    uint32_t keyLocation() const { return m_KeyLocation; }
    bool ctrlKey() const { return m_IsCtrlKey; }
    bool altKey() const { return m_IsAltKey; }
    bool shiftKey() const { return m_IsShiftKey; }

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;

private:
    uint32_t m_CharCode = 0;
    uint32_t m_KeyCode = 0;
    uint32_t m_KeyLocation = 0;
    bool m_IsCtrlKey = false;
    bool m_IsAltKey = false;
    bool m_IsShiftKey = false;
};

} // namespace rt
