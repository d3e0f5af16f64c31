#pragma once

#include "gpu2d/events/Event.h"

namespace gpu2d::events {

// The per-frame event; its data is the time passed since the last frame, in seconds.
class EnterFrameEvent : public Event {
public:
    static constexpr const char* ENTER_FRAME = "enterFrame";

    EnterFrameEvent(std::string type, double passedTime, bool bubbles = false);

    double passedTime() const { return data().toNumber(); }
};

} // namespace gpu2d::events
