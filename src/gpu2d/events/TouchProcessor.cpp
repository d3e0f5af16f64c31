/*
 * Turns queued pointer input into touch events on the display tree. enqueue() fills the queue, and
 * advanceTime() empties it in passes, each of which updates the touch objects and lets
 * processTouches() hit-test them and dispatch one event. Key events from the stage set the shift
 * and control flags that go into those events; control also drives a mirrored second touch through
 * the marker. The update list, hover records and helper point are static, so instances share them,
 * and a pass relies on finding the update list empty.
 */
#include "gpu2d/events/TouchProcessor.h"

#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/KeyboardEvent.h"
#include "gpu2d/events/TouchEvent.h"
#include "gpu2d/events/TouchMarker.h"
#include "gpu2d/events/TouchPhase.h"
#include "rt/app/Application.h"
#include "rt/events/Event.h"

#include <algorithm>
#include <exception>

namespace gpu2d::events {

namespace {

constexpr uint32_t kKeyShift = 16;
constexpr uint32_t kKeyControl = 17;
constexpr uint32_t kKeyCommand = 15;

// A hit test that finds nothing becomes a null target here, for which Touch::setTarget() builds an
// empty chain.
std::shared_ptr<display::DisplayObject> sharedOf(display::DisplayObject* object) {
    if (!object)
        return nullptr;
    return std::static_pointer_cast<display::DisplayObject>(object->weak_from_this().lock());
}

} // namespace

// Scratch storage for a single pass, not state to rely on between calls.
TouchList TouchProcessor::sUpdatedTouches;
std::vector<TouchProcessor::HoverRecord> TouchProcessor::sHoveringTouchData;
rt::Point TouchProcessor::sHelperPoint;

// mRoot is copied from mStage, so mStage has to be declared before it in the class: members are
// initialised in declaration order.
TouchProcessor::TouchProcessor(std::shared_ptr<display::Stage> stage)
    : mStage(std::move(stage)), mRoot(mStage), mCurrentTouches(std::make_shared<TouchList>()) {
    // The binding holds this object's address, so the listeners must be removed before the object
    // goes; dispose() or else the destructor does it.
    mStage->addEventListener(KeyboardEvent::KEY_DOWN, rt::bind(this, &TouchProcessor::onKey));
    mStage->addEventListener(KeyboardEvent::KEY_UP, rt::bind(this, &TouchProcessor::onKey));
    monitorInterruptions(true);
}

TouchProcessor::~TouchProcessor() {
    if (!mIsDisposed) {
        mStage->removeEventListener(KeyboardEvent::KEY_DOWN, rt::bind(this, &TouchProcessor::onKey));
        mStage->removeEventListener(KeyboardEvent::KEY_UP, rt::bind(this, &TouchProcessor::onKey));
    }
}

void TouchProcessor::dispose() {
    monitorInterruptions(false);
    mStage->removeEventListener(KeyboardEvent::KEY_DOWN, rt::bind(this, &TouchProcessor::onKey));
    mStage->removeEventListener(KeyboardEvent::KEY_UP, rt::bind(this, &TouchProcessor::onKey));
    if (mTouchMarker)
        mTouchMarker->dispose();
    mIsDisposed = true;
}

// ---- steps ----------------------------------------------------------------------------------

void TouchProcessor::advanceTime(double passedTime) {
    // This sum is the clock for touch timestamps. It advances first, so touches updated in this
    // call carry the new time.
    mElapsedTime += passedTime;

    // Taps older than the multi-tap time no longer count.
    for (size_t i = mLastTaps.size(); i-- > 0;)
        if (mElapsedTime - mLastTaps[i]->timestamp() > mMultitapTime)
            mLastTaps.erase(mLastTaps.begin() + static_cast<ptrdiff_t>(i));

    // Began, moved and ended queued for one identifier take three passes and give three events,
    // while one move each for touches 0 and 1 can share a pass. Input that a handler enqueues
    // during dispatch is also processed before this loop ends. With an empty queue no event is
    // sent and the phases stay as they were.
    while (!mQueue.empty()) {
        // Touches without an entry in this pass must read as stationary in its event; those with
        // an entry get their new phase just below. Hovering touches keep their phase.
        for (const TouchPtr& touch : *mCurrentTouches)
            if (touch->phase() == TouchPhase::BEGAN || touch->phase() == TouchPhase::MOVED)
                touch->setPhase(TouchPhase::STATIONARY);

        // One change per identifier and pass; a repeated identifier waits for the next pass.
        while (!mQueue.empty() && !containsTouchWithID(sUpdatedTouches, mQueue.back().touchID)) {
            const QueueEntry entry = std::move(mQueue.back());
            mQueue.pop_back();
            sUpdatedTouches.push_back(createOrUpdateTouch(entry));
        }

        processTouches(sUpdatedTouches, mShiftDown, mCtrlDown);

        // Ended touches leave only after dispatch, so handlers still find them in the event's
        // list. Walking backwards keeps an erase from shifting entries not yet checked.
        for (size_t i = mCurrentTouches->size(); i-- > 0;)
            if ((*mCurrentTouches)[i]->phase() == TouchPhase::ENDED)
                mCurrentTouches->erase(mCurrentTouches->begin() + static_cast<ptrdiff_t>(i));
        // If identifiers stayed in this list, the inner loop would refuse their next entries and
        // the outer loop would never finish.
        sUpdatedTouches.clear();
    }
}

// The order matters: note the old hover targets, hit-test for the new ones, then dispatch. All hit
// tests are done before the first handler runs, so a handler that rearranges the display tree does
// not change the targets of this pass.
void TouchProcessor::processTouches(const TouchList& touches, bool shiftDown, bool ctrlDown) {
    sHoveringTouchData.clear();

    // One event per pass, built on the live list of touches.
    TouchEvent touchEvent(TouchEvent::TOUCH, std::shared_ptr<const TouchList>(mCurrentTouches), shiftDown,
                          ctrlDown);

    for (const TouchPtr& touch : touches) {
        const std::string& phase = touch->phase();
        // The old chain is copied now because setTarget() below replaces it.
        if (phase == TouchPhase::HOVER) {
            if (auto target = touch->target())
                sHoveringTouchData.push_back(HoverRecord{touch, target, touch->bubbleChain()});
        }
        // Moved, stationary and ended touches skip the hit test and keep the target found earlier,
        // so a drag stays with the object it began on.
        if (phase == TouchPhase::HOVER || phase == TouchPhase::BEGAN) {
            sHelperPoint.setTo(touch->globalX(), touch->globalY());
            touch->setTarget(sharedOf(mRoot->hitTest(sHelperPoint, true)));
        }
    }

    // Objects a hovering pointer left learn it from an event that no longer touches them.
    for (const HoverRecord& record : sHoveringTouchData)
        if (record.touch->target() != record.target.lock())
            touchEvent.dispatch(record.bubbleChain);

    // Runs after the leave notices on the same event. If a pointer goes from one button to another
    // in the same panel, the first button, the panel and its parents have already been reached, so
    // here only the second button is added, unless a handler stopped the earlier walk.
    for (const TouchPtr& touch : touches)
        touch->dispatchEvent(touchEvent);
}

// While an identifier stays in the current list its touch object is reused, which is how the
// previous position carries over. After an ended touch is removed, the next entry with that
// identifier starts a new object, whose movement is zero at first.
TouchPtr TouchProcessor::createOrUpdateTouch(const QueueEntry& entry) {
    TouchPtr touch = getCurrentTouch(entry.touchID);
    if (!touch) {
        touch = std::make_shared<Touch>(entry.touchID);
        addCurrentTouch(touch);
    }
    touch->setGlobalX(entry.globalX);
    touch->setGlobalY(entry.globalY);
    touch->setPhase(entry.phase);
    touch->setTimestamp(mElapsedTime);
    touch->setPressure(entry.pressure);
    touch->setWidth(entry.width);
    touch->setHeight(entry.height);
    // Comes after the position and timestamp are set, because updateTapCount() compares the
    // position and stores a copy of both.
    if (entry.phase == TouchPhase::BEGAN)
        updateTapCount(*touch);
    return touch;
}

// A finger-down counts toward a multi-tap when it lands near an earlier
// finger-down of the last multi-tap time (measured between the two downs).
void TouchProcessor::updateTapCount(Touch& touch) {
    // Squared so that no root is needed. With a distance of 25 the limit is 625, and a tap that is
    // off by 15 and 20 gives 225 + 400 = 625, which still counts.
    const double limit = mMultitapDistance * mMultitapDistance;
    auto nearby = std::find_if(mLastTaps.begin(), mLastTaps.end(), [&](const TouchPtr& tap) {
        const double dx = tap->globalX() - touch.globalX();
        const double dy = tap->globalY() - touch.globalY();
        return dx * dx + dy * dy <= limit;
    });
    if (nearby != mLastTaps.end()) {
        touch.setTapCount((*nearby)->tapCount() + 1);
        // The new tap takes the place of the one it continues. If the first tap stayed, a third
        // would find it again and count 2 instead of 3.
        mLastTaps.erase(nearby);
    } else {
        touch.setTapCount(1);
    }
    // Stores a clone because the live touch moves on with the finger, while the tap must keep the
    // place and time of the press.
    mLastTaps.push_back(touch.clone());
}

// Removing an older touch with the same identifier keeps identifiers unique in the list, so
// getCurrentTouch() can stop at its first match.
void TouchProcessor::addCurrentTouch(const TouchPtr& touch) {
    for (size_t i = mCurrentTouches->size(); i-- > 0;)
        if ((*mCurrentTouches)[i]->id() == touch->id())
            mCurrentTouches->erase(mCurrentTouches->begin() + static_cast<ptrdiff_t>(i));
    mCurrentTouches->push_back(touch);
}

TouchPtr TouchProcessor::getCurrentTouch(int32_t touchID) const {
    for (const TouchPtr& touch : *mCurrentTouches)
        if (touch->id() == touchID)
            return touch;
    return nullptr;
}

bool TouchProcessor::containsTouchWithID(const TouchList& touches, int32_t touchID) {
    return std::any_of(touches.begin(), touches.end(),
                       [touchID](const TouchPtr& touch) { return touch->id() == touchID; });
}

// ---- input ----------------------------------------------------------------------------------

void TouchProcessor::enqueue(int32_t touchID, std::string_view phase, double globalX, double globalY,
                             double pressure, double width, double height) {
    // New entries go in at the front and advanceTime() takes from the back, so input is handled in
    // order of arrival. The mouse entry goes in before its mock partner and is therefore handled
    // first.
    mQueue.push_front(QueueEntry{touchID, std::string(phase), globalX, globalY, pressure, width, height});

    // The mock finger mirrors the mouse while control is held.
    if (mCtrlDown && simulateMultitouch() && touchID == 0) {
        // With shift held the centre travels along, so both fingers move in parallel; without it
        // they move in opposite directions.
        mTouchMarker->moveMarker(globalX, globalY, mShiftDown);
        mQueue.push_front(
            QueueEntry{1, std::string(phase), mTouchMarker->mockX(), mTouchMarker->mockY(), 1.0, 1.0, 1.0});
    }
}

void TouchProcessor::enqueueMouseLeftStage() {
    TouchPtr mouse = getCurrentTouch(0);
    // A pressed mouse is left alone, so leaving the stage does not disturb its drag.
    if (!mouse || mouse->phase() != TouchPhase::HOVER)
        return;

    const double x = mouse->globalX();
    const double y = mouse->globalY();
    const double stageWidth = mStage->stageWidth();
    const double stageHeight = mStage->stageHeight();
    const double distLeft = x;
    const double distRight = stageWidth - x;
    const double distTop = y;
    const double distBottom = stageHeight - y;
    const double minDist = std::min({distLeft, distRight, distTop, distBottom});

    double exitX = x;
    double exitY = y;
    // On an 800 by 600 stage a mouse last seen at (790, 300) is 10 from the right edge, so it
    // exits at (801, 300). The exact comparison works because std::min returns one of the four
    // values unchanged. Ties are settled in the order left, right, top, bottom.
    if (minDist == distLeft)
        exitX = -1;
    else if (minDist == distRight)
        exitX = stageWidth + 1;
    else if (minDist == distTop)
        exitY = -1;
    else
        exitY = stageHeight + 1;
    // The hover is hit-tested like any other, which is how the object under the mouse learns that
    // it was left. Going through enqueue() also moves the mock finger along while control is held.
    enqueue(0, TouchPhase::HOVER, exitX, exitY);
}

void TouchProcessor::onKey(Event& event) {
    auto* keyEvent = dynamic_cast<KeyboardEvent*>(&event);
    if (!keyEvent)
        return;
    const bool isDown = event.type() == KeyboardEvent::KEY_DOWN;

    // Control and command share one flag, so either key starts or stops the simulation.
    if (keyEvent->keyCode() == kKeyControl || keyEvent->keyCode() == kKeyCommand) {
        const bool wasCtrlDown = mCtrlDown;
        mCtrlDown = isDown;
        // A held key may repeat its keyDown, so only a change of the flag goes further. The flag
        // itself is kept up to date even when simulation is off, as events report it.
        if (!simulateMultitouch() || wasCtrlDown == mCtrlDown)
            return;

        mTouchMarker->setVisible(mCtrlDown);
        // The centre returns to the middle of the stage before the real marker is placed, since
        // the mirror position depends on it. On an 800 by 600 stage, a mouse at (300, 200) puts
        // the mock at (500, 400).
        mTouchMarker->moveCenter(mStage->stageWidth() / 2.0, mStage->stageHeight() / 2.0);

        TouchPtr mouseTouch = getCurrentTouch(0);
        TouchPtr mockTouch = getCurrentTouch(1);
        if (mouseTouch)
            mTouchMarker->moveMarker(mouseTouch->globalX(), mouseTouch->globalY());

        // The lift below takes its position from the touch, because the marker has just been moved
        // about the new centre.
        if (wasCtrlDown && mockTouch && mockTouch->phase() != TouchPhase::ENDED) {
            // Releasing control lifts the mock finger where it was.
            mQueue.push_front(
                QueueEntry{1, TouchPhase::ENDED, mockTouch->globalX(), mockTouch->globalY(), 1.0, 1.0, 1.0});
        } else if (mCtrlDown && mouseTouch) {
            // The mock finger joins in the state of the mouse. If the mouse is pressed the mock
            // starts with began, even when the mouse is already moving, so that it gets a hit test
            // and a tap count of its own.
            const bool isHovering =
                mouseTouch->phase() == TouchPhase::HOVER || mouseTouch->phase() == TouchPhase::ENDED;
            mQueue.push_front(QueueEntry{1, isHovering ? TouchPhase::HOVER : TouchPhase::BEGAN,
                                         mTouchMarker->mockX(), mTouchMarker->mockY(), 1.0, 1.0, 1.0});
        }
    } else if (keyEvent->keyCode() == kKeyShift) {
        // Takes effect with the next enqueue(), which reads the flag to decide whether the centre
        // moves, and in the events of later passes.
        mShiftDown = isDown;
    }
}

void TouchProcessor::setSimulateMultitouch(bool value) {
    // Stops a repeated true from adding a second marker to the stage.
    if (value == simulateMultitouch())
        return;
    if (value) {
        mTouchMarker = std::make_shared<TouchMarker>();
        // Stays hidden until onKey() sees control go down.
        mTouchMarker->setVisible(false);
        mStage->addChild(mTouchMarker);
    } else {
        mTouchMarker->removeFromParent(true);
        mTouchMarker = nullptr;
    }
}

// ---- interruptions --------------------------------------------------------------------------

void TouchProcessor::monitorInterruptions(bool enable) {
    // Where the application object cannot be reached, interruptions simply go unnoticed.
    try {
        if (enable)
            mDeactivateListener = rt::ScopedListener(rt::Application::instance(), rt::Event::kDeactivate,
                                                     rt::bind(this, &TouchProcessor::onInterruption));
        else
            mDeactivateListener.reset();
    } catch (const std::exception&) {
    }
}

// Ends the pressed touches and tells their targets at once, without waiting for advanceTime().
// Hovering touches keep their phase, so processTouches() hit-tests them again. If there are no
// touches, only the queue is emptied.
void TouchProcessor::onInterruption(rt::Event&) {
    if (!mCurrentTouches->empty()) {
        for (const TouchPtr& touch : *mCurrentTouches) {
            const std::string& phase = touch->phase();
            if (phase == TouchPhase::BEGAN || phase == TouchPhase::MOVED || phase == TouchPhase::STATIONARY)
                touch->setPhase(TouchPhase::ENDED);
        }
        // Works on a copy, so the loops in processTouches() stay valid even if a handler causes
        // the current list to change.
        const TouchList touches = *mCurrentTouches;
        processTouches(touches, mShiftDown, mCtrlDown);
    }
    // The list is cleared after dispatch, because the event reads it live.
    mCurrentTouches->clear();
    // A move left in the queue would make createOrUpdateTouch() bring back a finger that has just
    // been ended.
    mQueue.clear();
}

} // namespace gpu2d::events
