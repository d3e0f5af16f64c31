#pragma once

#include "rt/events/Event.h"
#include "rt/lang/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Names one registration; unique in the process, never reused. 0 is "none".
using ListenerId = std::uint64_t;
inline constexpr ListenerId kNoListener = 0;

// The runtime's event dispatcher, with capture, target and bubble phases over
// the eventParent() chain.
//
// Rules of a dispatch:
// - The chain of parents is fixed when the dispatch starts.
// - Capture runs the useCapture listeners from the outermost parent inwards,
//   the target runs its non-capture listeners, and a bubbling event then runs
//   the non-capture listeners of each parent outwards.
// - At each node, listeners run by priority (higher first), equal priorities
//   in the order they were added.
// - Each node's listener list is snapshotted when that node's turn starts: a
//   listener added during the dispatch does not run at that node in that
//   phase (it may at a later node or phase), and a listener removed during
//   the dispatch still runs if the snapshot holds it, as the original
//   runtime does. A listener whose bound object has died is skipped and
//   dropped from the list.
// - stopPropagation lets the current node's remaining listeners run;
//   stopImmediatePropagation skips them too.
// - Exceptions from listeners propagate to the caller of dispatchEvent.
class EventDispatcher : public Object {
public:
    EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() override;

    // Adding a listener again with the same type and capture flag is ignored
    // (the first priority stays) and returns the id of the first registration.
    // An empty listener is not added and gives kNoListener.
    ListenerId addEventListener(std::string_view type, EventListener listener, bool useCapture = false,
                                int priority = 0);
    // By identity (see Delegate); true when something was removed.
    bool removeEventListener(std::string_view type, const EventListener& listener, bool useCapture = false);
    bool removeEventListener(ListenerId id);
    void removeAllEventListeners();

    // Whether this dispatcher has a listener for the type (either phase).
    bool hasEventListener(std::string_view type) const;
    // Whether this dispatcher or a parent has a listener for the type.
    bool willTrigger(std::string_view type) const;
    // Registrations of every type, for clean-up audits.
    std::size_t listenerCount() const;

    // Sets the event's target to this dispatcher and runs the phases. An event
    // that was dispatched before is cloned and the clone goes out instead.
    // False when a listener prevented the default action.
    bool dispatchEvent(Event& event);

    // The next node outward for capture and bubbling (the display list's parent).
    virtual EventDispatcher* eventParent() const { return nullptr; }

    // Expires when this dispatcher is destroyed, whether or not a shared_ptr
    // owns it. Held by events (their target), scoped listeners and timers.
    std::weak_ptr<EventDispatcher* const> weakHandle() const;
    // The dispatcher behind a handle, or null once it is destroyed.
    static EventDispatcher* fromHandle(const std::weak_ptr<EventDispatcher* const>& handle);

private:
    struct Registration {
        ListenerId id = kNoListener;
        EventListener listener;
        int priority = 0;
        bool useCapture = false;
    };
    struct ListenerList {
        std::string type;
        std::vector<Registration> registrations;
    };

    static void invokeListeners(const std::weak_ptr<EventDispatcher* const>& node, Event& event,
                                EventPhase phase);
    const ListenerList* findList(std::string_view type) const;
    void dropDeadListener(ListenerId id, std::string_view type);

    // A dispatcher listens to few types: a short list beats a map.
    std::vector<ListenerList> m_Lists;
    mutable std::shared_ptr<EventDispatcher* const> m_Handle;
};

} // namespace rt
