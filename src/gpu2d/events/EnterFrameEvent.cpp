/*
 * Hands the passed time to the base event as its data.
 */
#include "gpu2d/events/EnterFrameEvent.h"

namespace gpu2d::events {

EnterFrameEvent::EnterFrameEvent(std::string type, double passedTime, bool bubbles)
    : Event(std::move(type), bubbles, passedTime) {}

} // namespace gpu2d::events
