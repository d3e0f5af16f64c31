#pragma once

#include "rt/events/Delegate.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace rt {

enum class EventPhase : uint32_t { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

// The runtime's event: a type, flags for bubbling and cancelling, and the
// dispatch state that EventDispatcher fills in.
class Event : public Object {
public:
    // Event types of the runtime.
    static constexpr const char* kActivate = "activate";
    static constexpr const char* kAdded = "added";
    static constexpr const char* kAddedToStage = "addedToStage";
    static constexpr const char* kCancel = "cancel";
    static constexpr const char* kChange = "change";
    static constexpr const char* kClose = "close";
    static constexpr const char* kComplete = "complete";
    static constexpr const char* kContext3DCreate = "context3DCreate";
    static constexpr const char* kDeactivate = "deactivate";
    static constexpr const char* kEnterFrame = "enterFrame";
    static constexpr const char* kError = "error";
    static constexpr const char* kExitFrame = "exitFrame";
    static constexpr const char* kExiting = "exiting";
    static constexpr const char* kFrameConstructed = "frameConstructed";
    static constexpr const char* kHttpResponseStatus = "httpResponseStatus";
    static constexpr const char* kHttpStatus = "httpStatus";
    static constexpr const char* kInit = "init";
    static constexpr const char* kIoError = "ioError";
    static constexpr const char* kMouseDown = "mouseDown";
    static constexpr const char* kMouseLeave = "mouseLeave";
    static constexpr const char* kOpen = "open";
    static constexpr const char* kProgress = "progress";
    static constexpr const char* kRemoved = "removed";
    static constexpr const char* kRemovedFromStage = "removedFromStage";
    static constexpr const char* kRender = "render";
    static constexpr const char* kResize = "resize";
    static constexpr const char* kSecurityError = "securityError";
    static constexpr const char* kSelect = "select";
    static constexpr const char* kSuspend = "suspend";
    static constexpr const char* kTimer = "timer";
    static constexpr const char* kTimerComplete = "timerComplete";
    static constexpr const char* kUncaughtError = "uncaughtError";

    static std::shared_ptr<Event> create(std::string type, bool bubbles = false, bool cancelable = false);

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    // Copies what the event was constructed with (subclasses add their
    // payload) but not its dispatch state: this is what clone() builds on.
    Event(const Event& other);
    Event& operator=(const Event&) = delete;
    ~Event() override;

    const std::string& type() const { return m_Type; }
    bool bubbles() const { return m_Bubbles; }
    bool cancelable() const { return m_Cancelable; }
    EventPhase eventPhase() const { return m_Phase; }

    // The dispatcher the event was dispatched on; null before dispatch and
    // once that dispatcher is destroyed.
    EventDispatcher* target() const;
    // The dispatcher whose listeners run now; null outside a dispatch.
    EventDispatcher* currentTarget() const { return m_CurrentTarget; }

    // Ends the dispatch after the listeners of the current node.
    void stopPropagation() { m_IsPropagationStopped = true; }
    // Ends the dispatch at once: the current node's later listeners are skipped too.
    void stopImmediatePropagation() {
        m_IsPropagationStopped = true;
        m_IsImmediatePropagationStopped = true;
    }
    bool isPropagationStopped() const { return m_IsPropagationStopped; }
    bool isImmediatePropagationStopped() const { return m_IsImmediatePropagationStopped; }

    // Only a cancelable event can be prevented.
    void preventDefault() {
        if (m_Cancelable)
            m_IsDefaultPrevented = true;
    }
    bool isDefaultPrevented() const { return m_IsDefaultPrevented; }

    // A fresh copy for re-dispatching. Every subclass overrides it, or a
    // re-dispatched event arrives cut down to a plain Event.
    virtual std::shared_ptr<Event> clone() const;
    // [Event type="enterFrame" bubbles=false cancelable=false eventPhase=2]
    std::string toString() const override;

protected:
    // "[ClassName type="..." bubbles=... cancelable=... eventPhase=... extra...]";
    // the extra values are written as given (quote text yourself).
    std::string
    formatToString(std::string_view className,
                   std::initializer_list<std::pair<std::string_view, std::string>> extraFields = {}) const;

private:
    friend class EventDispatcher;

    // Dispatch state, set by EventDispatcher.
    bool hasBeenDispatched() const { return m_HasBeenDispatched; }
    void beginDispatch(const EventDispatcher& target);
    void enterNode(EventDispatcher* node, EventPhase phase) {
        m_CurrentTarget = node;
        m_Phase = phase;
    }
    void endDispatch() {
        m_CurrentTarget = nullptr;
        m_Phase = EventPhase::None;
    }

    std::string m_Type;
    bool m_Bubbles = false;
    bool m_Cancelable = false;
    EventPhase m_Phase = EventPhase::None;
    bool m_HasBeenDispatched = false;
    bool m_IsPropagationStopped = false;
    bool m_IsImmediatePropagationStopped = false;
    bool m_IsDefaultPrevented = false;
    std::weak_ptr<EventDispatcher* const> m_Target;
    EventDispatcher* m_CurrentTarget = nullptr;
};

// Listeners of both dispatcher families.
using EventListener = Delegate<void(Event&)>;

} // namespace rt
