#pragma once

#include "rt/events/Event.h"

#include <memory>
#include <string>

namespace rt {

// What a Timer dispatches: "timer" on each tick, "timerComplete" after the last.
class TimerEvent : public Event {
public:
    static constexpr const char* kTimer = Event::kTimer;
    static constexpr const char* kTimerComplete = Event::kTimerComplete;

    explicit TimerEvent(std::string type, bool bubbles = false, bool cancelable = false);

    // The runtime redraws the native display list at once when a handler asks;
    // our frame loop renders every frame anyway, so there is nothing to do.
    void updateAfterEvent() {}

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;
};

} // namespace rt
