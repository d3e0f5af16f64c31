/*
 * Stores listeners by event type and delivers events to them, on this object alone or up the
 * display tree. dispatchEvent sets the target and picks the route: a bubbling event on a display
 * object runs invokeEvent along a captured parent chain until a node stops it, and other events go
 * to invokeEvent directly. Additions append to the stored list while removals swap in a new one,
 * which is what lets a running loop continue undisturbed.
 */
#include "gpu2d/events/EventDispatcher.h"

#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/events/Event.h"

#include <algorithm>

namespace gpu2d::events {

std::vector<std::vector<EventDispatcher::ChainLink>> EventDispatcher::sBubbleChains;

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

EventListener EventDispatcher::addEventListener(std::string_view type, EventListener listener) {
    if (!mEventListeners)
        mEventListeners = std::make_unique<ListenerMap>();
    auto found = mEventListeners->find(type);
    if (found == mEventListeners->end()) {
        mEventListeners->emplace(std::string(type), std::make_shared<ListenerList>(ListenerList{listener}));
        return listener;
    }
    ListenerList& list = *found->second;
    // An equal listener is not added again; the caller gets the stored one back.
    auto existing = std::find(list.begin(), list.end(), listener);
    if (existing != list.end())
        return *existing;
    list.push_back(listener);
    return listener;
}

void EventDispatcher::removeEventListener(std::string_view type, const EventListener& listener) {
    if (!mEventListeners)
        return;
    auto found = mEventListeners->find(type);
    if (found == mEventListeners->end() || found->second->empty())
        return;
    // If A removes B from the list A, B, C while being called, the map receives A, C and the loop
    // goes on over the old three. Removing the last listener leaves an empty list in the map,
    // hence the emptiness checks elsewhere.
    auto remaining = std::make_shared<ListenerList>();
    remaining->reserve(found->second->size());
    for (const EventListener& each : *found->second)
        if (!(each == listener))
            remaining->push_back(each);
    found->second = std::move(remaining);
}

void EventDispatcher::removeEventListeners(std::optional<std::string_view> type) {
    if (type && mEventListeners) {
        auto found = mEventListeners->find(*type);
        if (found != mEventListeners->end())
            mEventListeners->erase(found);
    } else if (!type) {
        mEventListeners.reset();
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    const bool bubbles = event.bubbles();
    // A bubbling event continues even without listeners here, because an ancestor may have some.
    if (!bubbles && (!mEventListeners || !mEventListeners->contains(event.type())))
        return;
    // A listener may release the last outside reference to this dispatcher; the lock yields null
    // if it is not shared-owned.
    std::shared_ptr<const rt::Object> keepAlive = weak_from_this().lock();
    EventDispatcher* previousTarget = event.target();
    event.setTarget(this);
    if (bubbles && dynamic_cast<display::DisplayObject*>(this))
        bubbleEvent(event);
    else
        invokeEvent(event);
    // An event passed on from another dispatch gets its earlier target back; a fresh one keeps
    // this object as its target.
    if (previousTarget)
        event.setTarget(previousTarget);
}

bool EventDispatcher::invokeEvent(Event& event) {
    if (!mEventListeners)
        return false;
    auto found = mEventListeners->find(event.type());
    if (found == mEventListeners->end())
        return false;
    // Hold the list object: a removal during the loop replaces it in the map.
    std::shared_ptr<ListenerList> listeners = found->second;
    // Fixed before the first call: a third listener appended while two are running is not reached.
    const size_t count = listeners->size();
    if (count == 0)
        return false;
    event.setCurrentTarget(this);
    for (size_t i = 0; i < count; ++i) {
        // A copy: listeners appended meanwhile may move the list's storage.
        EventListener listener = (*listeners)[i];
        listener(event);
        if (event.stopsImmediatePropagation())
            return true;
    }
    // A plain stop still lets this object's remaining listeners run and only then halts the chain.
    return event.stopsPropagation();
}

void EventDispatcher::bubbleEvent(Event& event) {
    std::vector<ChainLink> chain;
    // Taking a vector out of the pool gives a nested bubbling dispatch its own chain.
    if (!sBubbleChains.empty()) {
        chain = std::move(sBubbleChains.back());
        sBubbleChains.pop_back();
    }
    auto* object = dynamic_cast<display::DisplayObject*>(this);
    // The whole route, from this object up to the root, is fixed before any listener runs, so
    // reparenting during the dispatch does not alter it.
    for (display::DisplayObject* node = object; node; node = node->parent())
        chain.push_back(ChainLink{node, node->weak_from_this().lock()});
    for (const ChainLink& link : chain)
        if (link.node->invokeEvent(event))
            break;
    // Clearing releases the references to the nodes, while the vector's capacity is kept for
    // reuse.
    chain.clear();
    sBubbleChains.push_back(std::move(chain));
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles, rt::Value data) {
    if (!bubbles && !hasEventListener(type))
        return;
    std::shared_ptr<Event> event = Event::fromPool(std::string(type), bubbles, std::move(data));
    dispatchEvent(*event);
    Event::toPool(std::move(event));
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    if (!mEventListeners)
        return false;
    auto found = mEventListeners->find(type);
    return found != mEventListeners->end() && !found->second->empty();
}

} // namespace gpu2d::events
