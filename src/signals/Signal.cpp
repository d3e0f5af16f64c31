/*
 * Sends each emitted value to the listeners through the inherited notifyEmit.
 */
#include "signals/Signal.h"

namespace signals {

void Signal::emit(const rt::Value& value) {
    notifyEmit(value);
}

} // namespace signals
