#pragma once

#include "engine/events/CustomEvent.h"

#include <memory>
#include <string>

namespace rt {
class MouseEvent;
} // namespace rt

namespace engine {

// The engine's mouse event: a CustomEvent (so it travels through the game's
// dispatchers and listeners) that wraps one runtime mouse event and exposes
// its properties. Setters write through to the wrapped event.
class MouseEvent : public game::CustomEvent {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* CONTEXT_MENU = "contextMenu";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MIDDLE_CLICK = "middleClick";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* RELEASE_OUTSIDE = "releaseOutside";
    static constexpr const char* RIGHT_CLICK = "rightClick";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* ROLL_OVER = "rollOver";

    // A null event throws rt::TypeError (a null reference).
    explicit MouseEvent(std::shared_ptr<rt::MouseEvent> nativeEvent);
    ~MouseEvent() override;

    const std::shared_ptr<rt::MouseEvent>& nativeEvent() const { return m_NativeEvent; }

    double stageX() const;
    double stageY() const;
    double localX() const;
    void setLocalX(double value);
    double localY() const;
    void setLocalY(double value);
    // The runtime event keeps no movement; the wrapper holds it.
    double movementX() const { return m_MovementX; }
    void setMovementX(double value) { m_MovementX = value; }
    double movementY() const { return m_MovementY; }
    void setMovementY(double value) { m_MovementY = value; }
    // The display object the pointer came from or went to.
    rt::ObjectPtr relatedObject() const { return m_RelatedObject.lock(); }
    void setRelatedObject(const rt::ObjectPtr& value) { m_RelatedObject = value; }
    bool ctrlKey() const;
    void setCtrlKey(bool value);
    bool altKey() const;
    void setAltKey(bool value);
    bool shiftKey() const;
    void setShiftKey(bool value);
    bool buttonDown() const;
    // The command key is the control key on this platform.
    bool commandKey() const { return ctrlKey(); }
    void setCommandKey(bool value) { setCtrlKey(value); }
    bool controlKey() const { return ctrlKey(); }
    void setControlKey(bool value) { setCtrlKey(value); }
    int32_t delta() const;
    // The runtime reports no click count.
    int32_t clickCount() const { return 0; }
    void updateAfterEvent() {}

    std::string toString() const override;

private:
    std::shared_ptr<rt::MouseEvent> m_NativeEvent;
    double m_MovementX = 0;
    double m_MovementY = 0;
    std::weak_ptr<rt::Object> m_RelatedObject;
};

} // namespace engine
