/*
 * Declares the touch event, which carries one contact point's identity, position, size and
 * pressure. Identity, size and pressure are set only by the constructor, while positions, modifier
 * keys and the related object can be filled in afterwards. Whoever creates the event should
 * complete those before dispatching it, since listeners read the same object.
 */
#pragma once

#include "rt/events/Event.h"

#include <memory>
#include <string>

namespace rt {

// A forward declaration is enough here because the header only passes pointers; the source file
// includes the full type for the cast and the handle.
class InteractiveObject;

// The runtime's touch event (multitouch input mode "touchPoint"). Positions
// are in pixels of the native stage; sizes are the contact area in pixels.
class TouchEvent : public Event {
public:
    static constexpr const char* kTouchBegin = "touchBegin";
    static constexpr const char* kTouchMove = "touchMove";
    static constexpr const char* kTouchEnd = "touchEnd";
    static constexpr const char* kTouchTap = "touchTap";

    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false, int touchPointID = 0,
                        bool isPrimaryTouchPoint = false, double localX = 0, double localY = 0,
                        double sizeX = 0, double sizeY = 0, double pressure = 0);

    int touchPointID() const { return m_TouchPointID; }
    bool isPrimaryTouchPoint() const { return m_IsPrimaryTouchPoint; }
    double localX() const { return m_LocalX; }
    double localY() const { return m_LocalY; }
    // Changes the local coordinate alone; the stage position keeps its value.
    void setLocalX(double x) { m_LocalX = x; }
    void setLocalY(double y) { m_LocalY = y; }
    double stageX() const { return m_StageX; }
    double stageY() const { return m_StageY; }
    // Needed whenever the target's coordinates differ from the stage's, as the constructor gives
    // both the same values.
    void setStagePosition(double x, double y) {
        m_StageX = x;
        m_StageY = y;
    }
    double sizeX() const { return m_SizeX; }
    double sizeY() const { return m_SizeY; }
    double pressure() const { return m_Pressure; }
    bool ctrlKey() const { return m_IsCtrlKey; }
    bool altKey() const { return m_IsAltKey; }
    bool shiftKey() const { return m_IsShiftKey; }
    // Replaces all three flags at once, so a key passed as false is cleared; they start false.
    void setModifiers(bool ctrlKey, bool altKey, bool shiftKey) {
        m_IsCtrlKey = ctrlKey;
        m_IsAltKey = altKey;
        m_IsShiftKey = shiftKey;
    }
    // The object the touch came from or went to; null when none.
    InteractiveObject* relatedObject() const;
    // Passing null clears the earlier object.
    void setRelatedObject(InteractiveObject* relatedObject);

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;

private:
    int m_TouchPointID = 0;
    bool m_IsPrimaryTouchPoint = false;
    double m_LocalX = 0;
    double m_LocalY = 0;
    double m_StageX = 0;
    double m_StageY = 0;
    double m_SizeX = 0;
    double m_SizeY = 0;
    double m_Pressure = 0;
    bool m_IsCtrlKey = false;
    bool m_IsAltKey = false;
    bool m_IsShiftKey = false;
    // Weak, so an event kept after its dispatch cannot prolong the object's life.
    std::weak_ptr<EventDispatcher* const> m_RelatedObject;
};

} // namespace rt
