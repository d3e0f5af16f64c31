#pragma once

#include "gpu2d/events/ITouchProcessor.h"
#include "gpu2d/events/Touch.h"
#include "rt/events/ScopedListener.h"
#include "rt/geom/Point.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Event;
}

namespace gpu2d::events {

class Event;
class TouchMarker;

// Turns queued pointer input into touches and touch events. Each step works
// off the queue in passes: in one pass every touch identifier changes at
// most once, hovering and newly begun touches are hit-tested, and one shared
// TouchEvent travels along the chains of the changed touches. It counts taps,
// reports the mouse leaving the stage as a hover just outside it, ends all
// touches when the application is deactivated, and can simulate a second
// finger with the control and shift keys.
class TouchProcessor : public ITouchProcessor {
public:
    // Listens for keys on the stage and for the application's deactivation.
    explicit TouchProcessor(std::shared_ptr<display::Stage> stage);
    ~TouchProcessor() override;

    // Stops listening and disposes the marker (it stays on the stage).
    void dispose() override;

    void advanceTime(double passedTime) override;
    // The newest entry goes to the front of the queue.
    void enqueue(int32_t touchID, std::string_view phase, double globalX, double globalY,
                 double pressure = 1.0, double width = 1.0, double height = 1.0) override;
    void enqueueMouseLeftStage() override;

    bool simulateMultitouch() const override { return mTouchMarker != nullptr; }
    void setSimulateMultitouch(bool value) override;
    double multitapTime() const { return mMultitapTime; }
    void setMultitapTime(double value) { mMultitapTime = value; }
    double multitapDistance() const { return mMultitapDistance; }
    void setMultitapDistance(double value) { mMultitapDistance = value; }
    // The object whose hit test finds touch targets (the stage by default).
    const std::shared_ptr<display::DisplayObject>& root() const { return mRoot; }
    void setRoot(std::shared_ptr<display::DisplayObject> value) { mRoot = std::move(value); }
    const std::shared_ptr<display::Stage>& stage() const { return mStage; }
    int32_t numCurrentTouches() const { return static_cast<int32_t>(mCurrentTouches->size()); }
    // The live list of current touches, in order of creation.
    const TouchList& currentTouches() const { return *mCurrentTouches; }
    const std::shared_ptr<TouchMarker>& touchMarker() const { return mTouchMarker; }

protected:
    // One delivery step; touches are those changed in this pass.
    virtual void processTouches(const TouchList& touches, bool shiftDown, bool ctrlDown);

private:
    struct QueueEntry {
        int32_t touchID;
        std::string phase;
        double globalX;
        double globalY;
        double pressure;
        double width;
        double height;
    };
    struct HoverRecord {
        TouchPtr touch;
        std::weak_ptr<display::DisplayObject> target;
        std::vector<std::shared_ptr<EventDispatcher>> bubbleChain;
    };

    TouchPtr createOrUpdateTouch(const QueueEntry& entry);
    void updateTapCount(Touch& touch);
    void addCurrentTouch(const TouchPtr& touch);
    TouchPtr getCurrentTouch(int32_t touchID) const;
    static bool containsTouchWithID(const TouchList& touches, int32_t touchID);
    void onKey(Event& event);
    void monitorInterruptions(bool enable);
    void onInterruption(rt::Event& event);

    std::shared_ptr<display::Stage> mStage;
    std::shared_ptr<display::DisplayObject> mRoot;
    double mElapsedTime = 0;
    std::shared_ptr<TouchMarker> mTouchMarker;
    TouchList mLastTaps;
    bool mShiftDown = false;
    bool mCtrlDown = false;
    double mMultitapTime = 0.3;
    double mMultitapDistance = 25;
    // Newest at the front, oldest at the back.
    std::deque<QueueEntry> mQueue;
    // Shared with the events built from it.
    std::shared_ptr<TouchList> mCurrentTouches;
    rt::ScopedListener mDeactivateListener;
    bool mIsDisposed = false;

    static TouchList sUpdatedTouches;
    static std::vector<HoverRecord> sHoveringTouchData;
    static rt::Point sHelperPoint;
};

} // namespace gpu2d::events
