/*
 * Builds, copies and prints a keyboard event, whose codes and modifier flags are fixed at
 * construction since the class has no setters for them.
 */
#include "rt/events/KeyboardEvent.h"

namespace rt {

// charCode, keyCode and keyLocation share one type, as do the three key flags, so arguments in the
// wrong order still compile.
KeyboardEvent::KeyboardEvent(std::string type, bool bubbles, bool cancelable, uint32_t charCode,
                             uint32_t keyCode, uint32_t keyLocation, bool ctrlKey, bool altKey, bool shiftKey)
    : Event(std::move(type), bubbles, cancelable), m_CharCode(charCode), m_KeyCode(keyCode),
      m_KeyLocation(keyLocation), m_IsCtrlKey(ctrlKey), m_IsAltKey(altKey), m_IsShiftKey(shiftKey) {}

std::shared_ptr<Event> KeyboardEvent::clone() const {
    return std::make_shared<KeyboardEvent>(*this);
}

// Codes print as decimal numbers, so Enter shows a keyCode of 13.
std::string KeyboardEvent::toString() const {
    return formatToString("KeyboardEvent", {{"charCode", std::to_string(m_CharCode)},
                                            {"keyCode", std::to_string(m_KeyCode)},
                                            {"keyLocation", std::to_string(m_KeyLocation)},
                                            {"ctrlKey", m_IsCtrlKey ? "true" : "false"},
                                            {"altKey", m_IsAltKey ? "true" : "false"},
                                            {"shiftKey", m_IsShiftKey ? "true" : "false"}});
}

} // namespace rt
