/*
 * Builds, copies and prints a progress event from two byte counts held as doubles, which represent
 * whole numbers exactly up to 2^53.
 */
#include "rt/events/ProgressEvent.h"

#include "rt/lang/Num.h"

namespace rt {

ProgressEvent::ProgressEvent(std::string type, bool bubbles, bool cancelable, double bytesLoaded,
                             double bytesTotal)
    : Event(std::move(type), bubbles, cancelable), m_BytesLoaded(bytesLoaded), m_BytesTotal(bytesTotal) {}

std::shared_ptr<Event> ProgressEvent::clone() const {
    return std::make_shared<ProgressEvent>(*this);
}

// An unknown total gets no special text; its stored 0 is formatted like any other count.
std::string ProgressEvent::toString() const {
    return formatToString("ProgressEvent", {{"bytesLoaded", num::toString(m_BytesLoaded)},
                                            {"bytesTotal", num::toString(m_BytesTotal)}});
}

} // namespace rt
