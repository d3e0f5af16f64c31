#pragma once

#include "rt/events/Event.h"

#include <memory>
#include <string>

namespace rt {

class InteractiveObject;

// The runtime's mouse event. Positions are in pixels of the native stage
// (stageX/stageY) and of the target (localX/localY; the same on the stage).
class MouseEvent : public Event {
public:
    static constexpr const char* kClick = "click";
    static constexpr const char* kDoubleClick = "doubleClick";
    static constexpr const char* kReleaseOutside = "releaseOutside";
    static constexpr const char* kMouseDown = "mouseDown";
    static constexpr const char* kMouseMove = "mouseMove";
    static constexpr const char* kMouseUp = "mouseUp";
    static constexpr const char* kMouseOut = "mouseOut";
    static constexpr const char* kMouseOver = "mouseOver";
    static constexpr const char* kMouseWheel = "mouseWheel";
    static constexpr const char* kRollOut = "rollOut";
    static constexpr const char* kRollOver = "rollOver";

    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double localX = 0,
                        double localY = 0, bool buttonDown = false, int delta = 0);

    double localX() const { return m_LocalX; }
    double localY() const { return m_LocalY; }
    void setLocalX(double x) { m_LocalX = x; }
    void setLocalY(double y) { m_LocalY = y; }
    double stageX() const { return m_StageX; }
    double stageY() const { return m_StageY; }
    void setStagePosition(double x, double y) {
        m_StageX = x;
        m_StageY = y;
    }
    // Stage pixels the pointer moved since the previous pointer event.
    double movementX() const { return m_MovementX; }
    double movementY() const { return m_MovementY; }
    void setMovementX(double x) { m_MovementX = x; }
    void setMovementY(double y) { m_MovementY = y; }
    // The place of a press in a run of quick presses on one spot (1 a single
    // click, 2 a double click, ...) on "mouseDown" and "mouseUp"; 0 otherwise.
    int clickCount() const { return m_ClickCount; }
    void setClickCount(int clickCount) { m_ClickCount = clickCount; }
    bool buttonDown() const { return m_IsButtonDown; }
    void setButtonDown(bool isButtonDown) { m_IsButtonDown = isButtonDown; }
    int delta() const { return m_Delta; }
    void setDelta(int delta) { m_Delta = delta; }
    bool ctrlKey() const { return m_IsCtrlKey; }
    bool altKey() const { return m_IsAltKey; }
    bool shiftKey() const { return m_IsShiftKey; }
    void setCtrlKey(bool isDown) { m_IsCtrlKey = isDown; }
    void setAltKey(bool isDown) { m_IsAltKey = isDown; }
    void setShiftKey(bool isDown) { m_IsShiftKey = isDown; }
    // The Command key exists on Macs only; elsewhere it stays up. The Control
    // key is the Ctrl key here.
    bool commandKey() const { return m_IsCommandKey; }
    void setCommandKey(bool isDown) { m_IsCommandKey = isDown; }
    bool controlKey() const { return m_IsControlKey; }
    void setControlKey(bool isDown) { m_IsControlKey = isDown; }
    // Ctrl sets both ctrlKey and controlKey.
    void setModifiers(bool ctrlKey, bool altKey, bool shiftKey) {
        m_IsCtrlKey = ctrlKey;
        m_IsControlKey = ctrlKey;
        m_IsAltKey = altKey;
        m_IsShiftKey = shiftKey;
    }

    // The object the pointer came from ("mouseOver", "rollOver") or went to
    // ("mouseOut", "rollOut"); null when there is none or it was destroyed.
    InteractiveObject* relatedObject() const;
    void setRelatedObject(InteractiveObject* relatedObject);

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;

private:
    std::weak_ptr<EventDispatcher* const> m_RelatedObject;
    double m_LocalX = 0;
    double m_LocalY = 0;
    double m_StageX = 0;
    double m_StageY = 0;
    double m_MovementX = 0;
    double m_MovementY = 0;
    bool m_IsButtonDown = false;
    int m_Delta = 0;
    int m_ClickCount = 0;
    bool m_IsCtrlKey = false;
    bool m_IsAltKey = false;
    bool m_IsShiftKey = false;
    bool m_IsCommandKey = false;
    bool m_IsControlKey = false;
};

} // namespace rt
