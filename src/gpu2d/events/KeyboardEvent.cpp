/*
 * Constructs the key event; the modifiers arrive as three adjacent bools in the order ctrl, alt,
 * shift, so the compiler cannot catch a swap.
 */
#include "gpu2d/events/KeyboardEvent.h"

namespace gpu2d::events {

KeyboardEvent::KeyboardEvent(std::string type, uint32_t charCode, uint32_t keyCode, uint32_t keyLocation,
                             bool ctrlKey, bool altKey, bool shiftKey)
    : Event(std::move(type), false, keyCode), mCharCode(charCode), mKeyCode(keyCode),
      mKeyLocation(keyLocation), mAltKey(altKey), mCtrlKey(ctrlKey), mShiftKey(shiftKey) {}

} // namespace gpu2d::events
