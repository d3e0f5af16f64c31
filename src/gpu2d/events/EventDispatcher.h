#pragma once

#include "gpu2d/events/EventListener.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gpu2d::events {

class Event;

// The framework's dispatcher: per event type an ordered list of listeners,
// each at most once. A bubbling event dispatched on a display object travels
// up its parent chain.
//
// Rules during a dispatch: the listeners called are those in the list when
// the current object's turn started; a listener added meanwhile waits for the
// next dispatch; a listener removed meanwhile is still called if it comes later
// (removal installs a new list and leaves the running one unchanged).
class EventDispatcher : public rt::Object {
public:
    EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() override;

    // Returns the listener as stored; removing with it (or with an equal
    // delegate) takes it out again.
    virtual EventListener addEventListener(std::string_view type, EventListener listener);
    virtual void removeEventListener(std::string_view type, const EventListener& listener);
    // Without a type every listener of every type goes.
    virtual void removeEventListeners(std::optional<std::string_view> type = std::nullopt);
    virtual void dispatchEvent(Event& event);

    // ---- framework-internal ----
    // Calls this object's listeners; true when propagation is to stop.
    bool invokeEvent(Event& event);
    // Runs the event along the parent chain (this object is a display object).
    void bubbleEvent(Event& event);

    // Dispatches a pooled event, only when it bubbles or someone listens.
    void dispatchEventWith(std::string_view type, bool bubbles = false, rt::Value data = nullptr);
    bool hasEventListener(std::string_view type) const;

private:
    using ListenerList = std::vector<EventListener>;
    using ListenerMap = std::map<std::string, std::shared_ptr<ListenerList>, std::less<>>;

    std::unique_ptr<ListenerMap> mEventListeners;

    struct ChainLink {
        EventDispatcher* node = nullptr;
        // Keeps a shared-owned node alive while listeners rearrange the tree.
        std::shared_ptr<const rt::Object> keepAlive;
    };
    static std::vector<std::vector<ChainLink>> sBubbleChains;
};

} // namespace gpu2d::events
