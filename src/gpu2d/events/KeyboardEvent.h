/*
 * Carries one key change as codes and modifier flags fixed at construction, plus a prevented flag
 * that a handler can raise and the sender can read once dispatch is over.
 */
#pragma once

#include "gpu2d/events/Event.h"

#include <cstdint>

namespace gpu2d::events {

// A key press or release, broadcast to the display tree. Never bubbles; the
// key code is also the event's data.
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_UP = "keyUp";
    static constexpr const char* KEY_DOWN = "keyDown";

    // Codes default to 0 and modifiers to false, so a type alone is enough to build an event.
    explicit KeyboardEvent(std::string type, uint32_t charCode = 0, uint32_t keyCode = 0,
                           uint32_t keyLocation = 0, bool ctrlKey = false, bool altKey = false,
                           bool shiftKey = false);

    // Nothing in this class lowers the flag again, so one handler's call holds for the rest of the
    // event's life.
    void preventDefault() { mIsDefaultPrevented = true; }
    bool isDefaultPrevented() const { return mIsDefaultPrevented; }
    uint32_t charCode() const { return mCharCode; }
    uint32_t keyCode() const { return mKeyCode; }
    uint32_t keyLocation() const { return mKeyLocation; }
    bool altKey() const { return mAltKey; }
    bool ctrlKey() const { return mCtrlKey; }
    bool shiftKey() const { return mShiftKey; }

private:
    uint32_t mCharCode = 0;
    uint32_t mKeyCode = 0;
    uint32_t mKeyLocation = 0;
    bool mAltKey = false;
    bool mCtrlKey = false;
    bool mShiftKey = false;
    bool mIsDefaultPrevented = false;
};

} // namespace gpu2d::events
