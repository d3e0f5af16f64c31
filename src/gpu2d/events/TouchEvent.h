#pragma once

#include "gpu2d/events/Event.h"
#include "gpu2d/events/Touch.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gpu2d::events {

// The one event a touch-processing step builds: it carries the list of all
// current touches and travels along the bubble chains of the touches that
// changed, reaching each object at most once.
//
// The processor hands over its live list, so an event kept after delivery
// shows the touches as they are later; touches() returns a copy.
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH = "touch";

    // A null list throws rt::TypeError.
    TouchEvent(std::string type, std::shared_ptr<const TouchList> touches, bool shiftKey = false,
               bool ctrlKey = false, bool bubbles = true);
    TouchEvent(std::string type, TouchList touches, bool shiftKey = false, bool ctrlKey = false,
               bool bubbles = true);
    ~TouchEvent() override;

    // The touches on target (it or an ancestor was hit), optionally in one
    // phase, appended to result in the event's order.
    TouchList getTouches(const EventDispatcher* target, const char* phase = nullptr) const;
    void getTouches(const EventDispatcher* target, const char* phase, TouchList& result) const;
    // The first such touch (with id, the first with that id), or null.
    TouchPtr getTouch(const EventDispatcher* target, const char* phase = nullptr, int32_t id = -1) const;
    // A touch on target that has not ended.
    bool interactsWith(const EventDispatcher* target) const;

    TouchList touches() const { return *mTouches; }
    double timestamp() const { return mTimestamp; }
    bool shiftKey() const { return mShiftKey; }
    bool ctrlKey() const { return mCtrlKey; }

    // ---- for the touch classes ----
    // Delivers along the chain (innermost first), skipping objects this event
    // already reached; a non-bubbling event reaches the first element only.
    void dispatch(const std::vector<std::shared_ptr<EventDispatcher>>& chain);

private:
    bool mShiftKey = false;
    bool mCtrlKey = false;
    double mTimestamp = -1.0;
    std::vector<const EventDispatcher*> mVisitedObjects;
    std::shared_ptr<const TouchList> mTouches;
};

} // namespace gpu2d::events
