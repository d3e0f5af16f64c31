/*
 * A timer event with no data of its own, so printing passes no fields and copying carries only the
 * base state.
 */
#include "rt/events/TimerEvent.h"

namespace rt {

TimerEvent::TimerEvent(std::string type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable) {}

std::shared_ptr<Event> TimerEvent::clone() const {
    return std::make_shared<TimerEvent>(*this);
}

std::string TimerEvent::toString() const {
    return formatToString("TimerEvent");
}

} // namespace rt
