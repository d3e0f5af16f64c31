/*
 * Stores listeners in one list per event type, ordered by priority, and runs them along the chain
 * of event parents: capture from the root down, then the target, then bubbling back up. Listeners
 * may add, remove or destroy things while they run, so a dispatch works on weak handles and copied
 * listeners instead of on live lists. Listeners whose bound object has died are dropped when a
 * dispatch comes upon them.
 */
#include "rt/events/EventDispatcher.h"

#include "rt/app/Log.h"

#include <algorithm>
#include <atomic>

namespace rt {

namespace {

// Shared by all dispatchers, so an id used on the wrong dispatcher matches nothing there.
std::atomic<ListenerId> s_NextListenerId{1};

// A copy of what one call needs, independent of the registration it came from.
struct PendingListener {
    ListenerId id;
    EventListener listener;
};

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() = default;

// ---- registration --------------------------------------------------------------

ListenerId EventDispatcher::addEventListener(std::string_view type, EventListener listener, bool useCapture,
                                             int priority) {
    // Checked first, so an empty listener does not leave an empty list behind.
    if (!listener)
        return kNoListener;
    auto list =
        std::find_if(m_Lists.begin(), m_Lists.end(), [&](const ListenerList& l) { return l.type == type; });
    if (list == m_Lists.end()) {
        m_Lists.push_back(ListenerList{std::string(type), {}});
        list = std::prev(m_Lists.end());
    }
    std::vector<Registration>& registrations = list->registrations;
    for (const Registration& registration : registrations) {
        // Adding the same listener again returns the existing id and keeps the old priority and
        // place. The capture flag is part of the identity, so one listener can be registered once
        // for each value of it.
        if (registration.useCapture == useCapture && registration.listener == listener)
            return registration.id;
    }
    // After every registration of the same or a higher priority.
    auto position = std::find_if(registrations.begin(), registrations.end(),
                                 [&](const Registration& r) { return r.priority < priority; });
    // Relaxed order is enough: the ids need only be unique.
    const ListenerId id = s_NextListenerId.fetch_add(1, std::memory_order_relaxed);
    // With priorities 5, 0, 0 in the list, a new 3 goes in at index 1 and a new 0 at the end, so
    // equal priorities run in the order they were added.
    registrations.insert(position, Registration{id, std::move(listener), priority, useCapture});
    return id;
}

bool EventDispatcher::removeEventListener(std::string_view type, const EventListener& listener,
                                          bool useCapture) {
    auto list =
        std::find_if(m_Lists.begin(), m_Lists.end(), [&](const ListenerList& l) { return l.type == type; });
    if (list == m_Lists.end())
        return false;
    auto found =
        std::find_if(list->registrations.begin(), list->registrations.end(), [&](const Registration& r) {
            return r.useCapture == useCapture && r.listener == listener;
        });
    if (found == list->registrations.end())
        return false;
    // The list itself stays even when this empties it, which is why hasEventListener also checks
    // for registrations.
    list->registrations.erase(found);
    return true;
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    if (id == kNoListener)
        return false;
    for (ListenerList& list : m_Lists) {
        auto found = std::find_if(list.registrations.begin(), list.registrations.end(),
                                  [&](const Registration& r) { return r.id == id; });
        if (found != list.registrations.end()) {
            list.registrations.erase(found);
            return true;
        }
    }
    return false;
}

void EventDispatcher::removeAllEventListeners() {
    m_Lists.clear();
}

// ---- queries -------------------------------------------------------------------

bool EventDispatcher::hasEventListener(std::string_view type) const {
    const ListenerList* list = findList(type);
    // A listener whose object has died still counts until a dispatch drops it.
    return list && !list->registrations.empty();
}

bool EventDispatcher::willTrigger(std::string_view type) const {
    // Looks at this dispatcher and all its event parents, without regard to the capture flag or to
    // whether an event would bubble.
    for (const EventDispatcher* node = this; node; node = node->eventParent()) {
        if (node->hasEventListener(type))
            return true;
    }
    return false;
}

std::size_t EventDispatcher::listenerCount() const {
    std::size_t count = 0;
    for (const ListenerList& list : m_Lists)
        count += list.registrations.size();
    return count;
}

// ---- dispatch ------------------------------------------------------------------

bool EventDispatcher::dispatchEvent(Event& event) {
    if (event.hasBeenDispatched()) {
        // The caller's event keeps the state of its first dispatch; the outcome for the copy is
        // seen only in the return value.
        const std::shared_ptr<Event> copy = event.clone();
        return dispatchEvent(*copy);
    }
    event.beginDispatch(*this);

    // Nodes are reached through handles: a listener may destroy any of them,
    // this dispatcher included, and the dispatch must then skip it rather than
    // touch freed memory.
    const std::weak_ptr<EventDispatcher* const> target = weakHandle();
    std::vector<std::weak_ptr<EventDispatcher* const>> parents;
    // The path is fixed before any listener runs, so changing parents during the dispatch does not
    // alter it. The nearest parent comes first: for a button in a panel on a stage the order is
    // panel, stage.
    for (EventDispatcher* node = eventParent(); node; node = node->eventParent())
        parents.push_back(node->weakHandle());

    // Walked backwards to start at the root: stage, then panel.
    for (auto node = parents.rbegin(); node != parents.rend() && !event.isPropagationStopped(); ++node)
        invokeListeners(*node, event, EventPhase::Capturing);
    // Only registrations without the capture flag run at the target.
    if (!event.isPropagationStopped())
        invokeListeners(target, event, EventPhase::AtTarget);
    if (event.bubbles()) {
        for (auto node = parents.begin(); node != parents.end() && !event.isPropagationStopped(); ++node)
            invokeListeners(*node, event, EventPhase::Bubbling);
    }
    event.endDispatch();
    // False only when a listener prevented a cancelable event.
    return !event.isDefaultPrevented();
}

void EventDispatcher::invokeListeners(const std::weak_ptr<EventDispatcher* const>& handle, Event& event,
                                      EventPhase phase) {
    // Looked up for each node and phase, since listeners of an earlier node may have destroyed
    // this one.
    EventDispatcher* node = fromHandle(handle);
    if (!node)
        return;
    const ListenerList* list = node->findList(event.type());
    if (!list)
        return;
    const bool isCapturePhase = phase == EventPhase::Capturing;
    // Copied because a listener may change the registrations while they run. One removed meanwhile
    // by an earlier listener is still called, and one added has to wait for a later pass.
    std::vector<PendingListener> snapshot;
    for (const Registration& registration : list->registrations) {
        if (registration.useCapture == isCapturePhase)
            snapshot.push_back(PendingListener{registration.id, registration.listener});
    }
    // A node with nothing to run does not become the event's current target.
    if (snapshot.empty())
        return;

    event.enterNode(node, phase);
    for (const PendingListener& pending : snapshot) {
        // stopPropagation alone does not end this loop; the node's remaining listeners still run.
        if (event.isImmediatePropagationStopped())
            break;
        if (!pending.listener.isAlive()) {
            // Resolved again because a listener called earlier in this loop may have destroyed the
            // node.
            if (EventDispatcher* current = fromHandle(handle))
                current->dropDeadListener(pending.id, event.type());
            continue;
        }
        pending.listener(event);
    }
}

const EventDispatcher::ListenerList* EventDispatcher::findList(std::string_view type) const {
    for (const ListenerList& list : m_Lists) {
        if (list.type == type)
            return &list;
    }
    return nullptr;
}

void EventDispatcher::dropDeadListener(ListenerId id, std::string_view type) {
    // Expected when an owner dies without removing its listener (the original's
    // weak listeners behave the same), so only a debug line.
    if (removeEventListener(id))
        Log::debug("EventDispatcher",
                   "dropped a \"" + std::string(type) + "\" listener of a destroyed object");
}

// ---- handles -------------------------------------------------------------------

std::weak_ptr<EventDispatcher* const> EventDispatcher::weakHandle() const {
    // Created on first use and then shared by later calls. The weak copies expire once the
    // dispatcher lets go of m_Handle.
    if (!m_Handle)
        m_Handle = std::make_shared<EventDispatcher* const>(const_cast<EventDispatcher*>(this));
    return m_Handle;
}

EventDispatcher* EventDispatcher::fromHandle(const std::weak_ptr<EventDispatcher* const>& handle) {
    // The lock is released at once: holding it would keep the handle alive,
    // not the dispatcher.
    const auto locked = handle.lock();
    // The pointer is good only until other code runs that could destroy the dispatcher, so callers
    // resolve the handle again after calling listeners.
    return locked ? *locked : nullptr;
}

} // namespace rt
