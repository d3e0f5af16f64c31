/*
 * Answers queries about a list of touches and delivers itself along bubble chains. The touch
 * processor calls dispatch() repeatedly on one event, and the list of visited objects carries over
 * between those calls. Queries go through Touch::isTouching(), so their answers follow each
 * touch's present target and phase.
 */
#include "gpu2d/events/TouchEvent.h"

#include "gpu2d/events/EventDispatcher.h"
#include "rt/lang/Error.h"

#include <algorithm>

namespace gpu2d::events {

TouchEvent::TouchEvent(std::string type, std::shared_ptr<const TouchList> touches, bool shiftKey,
                       bool ctrlKey, bool bubbles)
    : Event(std::move(type), bubbles), mShiftKey(shiftKey), mCtrlKey(ctrlKey), mTouches(std::move(touches)) {
    if (!mTouches)
        throw rt::TypeError("Error #1009: Cannot access a property or method of a null object reference.");
    // The search starts at -1, which is also the result for an empty list. A NaN timestamp
    // compares false and is passed over.
    for (const TouchPtr& touch : *mTouches)
        if (touch->timestamp() > mTimestamp)
            mTimestamp = touch->timestamp();
}

TouchEvent::TouchEvent(std::string type, TouchList touches, bool shiftKey, bool ctrlKey, bool bubbles)
    : TouchEvent(std::move(type), std::make_shared<const TouchList>(std::move(touches)), shiftKey, ctrlKey,
                 bubbles) {}

TouchEvent::~TouchEvent() = default;

// Leaves what result already holds in place. A null target adds nothing, and a null phase accepts
// every phase.
void TouchEvent::getTouches(const EventDispatcher* target, const char* phase, TouchList& result) const {
    for (const TouchPtr& touch : *mTouches)
        if (touch->isTouching(target) && (!phase || touch->phase() == phase))
            result.push_back(touch);
}

TouchList TouchEvent::getTouches(const EventDispatcher* target, const char* phase) const {
    TouchList result;
    getTouches(target, phase, result);
    return result;
}

TouchPtr TouchEvent::getTouch(const EventDispatcher* target, const char* phase, int32_t id) const {
    for (const TouchPtr& touch : *mTouches) {
        if (!touch->isTouching(target) || (phase && touch->phase() != phase))
            continue;
        // Any negative id accepts the first touch that passed the test above.
        if (id < 0 || touch->id() == id)
            return touch;
    }
    return nullptr;
}

// A hovering touch counts as well, since only the ended phase is excluded.
bool TouchEvent::interactsWith(const EventDispatcher* target) const {
    for (auto it = mTouches->rbegin(); it != mTouches->rend(); ++it)
        if ((*it)->isTouching(target) && (*it)->phase() != "ended")
            return true;
    return false;
}

void TouchEvent::dispatch(const std::vector<std::shared_ptr<EventDispatcher>>& chain) {
    if (chain.empty())
        return;
    const size_t chainLength = bubbles() ? chain.size() : 1;
    // Saved and put back at the end, so the target set for this chain does not stay on the event
    // after the walk.
    EventDispatcher* previousTarget = target();
    setTarget(chain[0].get());
    for (size_t i = 0; i < chainLength; ++i) {
        EventDispatcher* element = chain[i].get();
        // A visited object is skipped but the walk goes on to its parents. Entries are compared by
        // address and not dereferenced here.
        if (std::find(mVisitedObjects.begin(), mVisitedObjects.end(), element) != mVisitedObjects.end())
            continue;
        // A true result ends the walk up this chain; the objects above are not marked as visited.
        const bool stopPropagation = element->invokeEvent(*this);
        mVisitedObjects.push_back(element);
        if (stopPropagation)
            break;
    }
    setTarget(previousTarget);
}

} // namespace gpu2d::events
