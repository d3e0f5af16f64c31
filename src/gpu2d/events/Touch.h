#pragma once

#include "gpu2d/Forward.h"
#include "rt/geom/Point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gpu2d::events {

class EventDispatcher;
class TouchEvent;

// One finger (or the mouse, or the simulated second finger) as the touch
// processor tracks it from step to step: its position now and one update
// ago, phase, tap count, the object its hit test found and that object's
// ancestors (the bubble chain, innermost first).
//
// The chain is a snapshot taken when the target is set, so an object moved
// or removed during a drag still gets the rest of that touch's events while
// it lives. Target and chain are held weakly: a touch never keeps display
// objects alive.
class Touch {
public:
    explicit Touch(int32_t id);

    // Current and previous positions in the coordinate system of space.
    rt::Point getLocation(const display::DisplayObject& space) const;
    rt::Point getPreviousLocation(const display::DisplayObject& space) const;
    rt::Point getMovement(const display::DisplayObject& space) const;
    // Whether target is this touch's target or one of its ancestors (when the target was set).
    bool isTouching(const EventDispatcher* target) const;
    // Copies every value; the clone's chain is built from the target's ancestors now.
    std::shared_ptr<Touch> clone() const;
    std::string toString() const;

    int32_t id() const { return mID; }
    double previousGlobalX() const { return mPreviousGlobalX; }
    double previousGlobalY() const { return mPreviousGlobalY; }
    double globalX() const { return mGlobalX; }
    // Every write shifts the current value into the previous one (the first
    // write sets both), so an update to the same place has zero movement.
    void setGlobalX(double value);
    double globalY() const { return mGlobalY; }
    void setGlobalY(double value);
    int32_t tapCount() const { return mTapCount; }
    void setTapCount(int32_t value) { mTapCount = value; }
    const std::string& phase() const { return mPhase; }
    void setPhase(std::string_view value) { mPhase = value; }
    std::shared_ptr<display::DisplayObject> target() const { return mTarget.lock(); }
    // Rebuilds the chain when the target changes.
    void setTarget(const std::shared_ptr<display::DisplayObject>& value);
    double timestamp() const { return mTimestamp; }
    void setTimestamp(double value) { mTimestamp = value; }
    double pressure() const { return mPressure; }
    void setPressure(double value) { mPressure = value; }
    double width() const { return mWidth; }
    void setWidth(double value) { mWidth = value; }
    double height() const { return mHeight; }
    void setHeight(double value) { mHeight = value; }

    // ---- for the touch classes ----
    // Delivers the event along this touch's chain; nothing without a target.
    void dispatchEvent(TouchEvent& event) const;
    // The live members of the chain, innermost first.
    std::vector<std::shared_ptr<EventDispatcher>> bubbleChain() const;

private:
    rt::Point locationOf(double x, double y, const display::DisplayObject& space) const;

    int32_t mID = 0;
    double mGlobalX;
    double mGlobalY;
    double mPreviousGlobalX;
    double mPreviousGlobalY;
    int32_t mTapCount = 0;
    std::string mPhase = "hover";
    std::weak_ptr<display::DisplayObject> mTarget;
    // The object compared by setTarget (identity, even after it died).
    const display::DisplayObject* mTargetIdentity = nullptr;
    double mTimestamp;
    double mPressure = 1.0;
    double mWidth = 1.0;
    double mHeight = 1.0;
    std::vector<std::weak_ptr<EventDispatcher>> mBubbleChain;
};

using TouchPtr = std::shared_ptr<Touch>;
using TouchList = std::vector<TouchPtr>;

} // namespace gpu2d::events
