#pragma once

#include "gpu2d/Forward.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace gpu2d::events {

// An event of the framework's own model: a type, a bubbles flag, the target
// and current target, a data value and two stop flags. Events handed out by
// dispatchEventWith and broadcastEventWith come from a pool: a listener must
// not keep them beyond its call.
class Event : public rt::Object {
public:
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* FLATTEN = "flatten";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CONTEXT3D_CREATE = "context3DCreate";
    static constexpr const char* ROOT_CREATED = "rootCreated";
    static constexpr const char* REMOVE_FROM_JUGGLER = "removeFromJuggler";
    static constexpr const char* TEXTURES_RESTORED = "texturesRestored";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* SCROLL = "scroll";
    static constexpr const char* OPEN = "open";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* SELECT = "select";

    explicit Event(std::string type, bool bubbles = false, rt::Value data = nullptr);
    ~Event() override;

    void stopPropagation() { mStopsPropagation = true; }
    void stopImmediatePropagation() {
        mStopsPropagation = true;
        mStopsImmediatePropagation = true;
    }
    // [Event type="added" bubbles=true]; the class name without its namespace.
    std::string toString() const override;

    bool bubbles() const { return mBubbles; }
    EventDispatcher* target() const { return mTarget; }
    EventDispatcher* currentTarget() const { return mCurrentTarget; }
    const std::string& type() const { return mType; }
    const rt::Value& data() const { return mData; }

    // ---- framework-internal ----
    void setTarget(EventDispatcher* target) { mTarget = target; }
    void setCurrentTarget(EventDispatcher* currentTarget) { mCurrentTarget = currentTarget; }
    void setData(rt::Value data) { mData = std::move(data); }
    bool stopsPropagation() const { return mStopsPropagation; }
    bool stopsImmediatePropagation() const { return mStopsImmediatePropagation; }
    Event& reset(std::string type, bool bubbles = false, rt::Value data = nullptr);

    static std::shared_ptr<Event> fromPool(std::string type, bool bubbles = false, rt::Value data = nullptr);
    static void toPool(std::shared_ptr<Event> event);

protected:
    // The class name as toString prints it; subclasses use it to build their own texts.
    std::string className() const;

private:
    EventDispatcher* mTarget = nullptr;
    EventDispatcher* mCurrentTarget = nullptr;
    std::string mType;
    bool mBubbles = false;
    bool mStopsPropagation = false;
    bool mStopsImmediatePropagation = false;
    rt::Value mData;

    static std::vector<std::shared_ptr<Event>> sEventPool;
};

} // namespace gpu2d::events
