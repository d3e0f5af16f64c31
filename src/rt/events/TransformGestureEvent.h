#pragma once

#include "rt/events/Event.h"

#include <memory>
#include <string>

namespace rt {

// The runtime's transform gesture (multitouch input mode "gesture"): a pinch
// ("gestureZoom"), pan, rotation or swipe at a point. scaleX and scaleY are
// the factors of this step; phase is "begin", "update", "end" or "all" (one
// step that is the whole gesture, as a mouse wheel gives).
class TransformGestureEvent : public Event {
public:
    static constexpr const char* kGestureZoom = "gestureZoom";
    static constexpr const char* kGesturePan = "gesturePan";
    static constexpr const char* kGestureRotate = "gestureRotate";
    static constexpr const char* kGestureSwipe = "gestureSwipe";
    static constexpr const char* kPhaseBegin = "begin";
    static constexpr const char* kPhaseUpdate = "update";
    static constexpr const char* kPhaseEnd = "end";
    static constexpr const char* kPhaseAll = "all";

    explicit TransformGestureEvent(std::string type, bool bubbles = true, bool cancelable = false,
                                   std::string phase = kPhaseAll, double localX = 0, double localY = 0,
                                   double scaleX = 1, double scaleY = 1, double rotation = 0, double offsetX = 0,
                                   double offsetY = 0);

    const std::string& phase() const { return m_Phase; }
    double localX() const { return m_LocalX; }
    double localY() const { return m_LocalY; }
    void setLocalPosition(double x, double y) {
        m_LocalX = x;
        m_LocalY = y;
    }
    double stageX() const { return m_StageX; }
    double stageY() const { return m_StageY; }
    void setStagePosition(double x, double y) {
        m_StageX = x;
        m_StageY = y;
    }
    double scaleX() const { return m_ScaleX; }
    double scaleY() const { return m_ScaleY; }
    // Degrees.
    double rotation() const { return m_Rotation; }
    double offsetX() const { return m_OffsetX; }
    double offsetY() const { return m_OffsetY; }
    bool ctrlKey() const { return m_IsCtrlKey; }
    bool altKey() const { return m_IsAltKey; }
    bool shiftKey() const { return m_IsShiftKey; }
    void setModifiers(bool ctrlKey, bool altKey, bool shiftKey) {
        m_IsCtrlKey = ctrlKey;
        m_IsAltKey = altKey;
        m_IsShiftKey = shiftKey;
    }

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;

private:
    std::string m_Phase;
    double m_LocalX = 0;
    double m_LocalY = 0;
    double m_StageX = 0;
    double m_StageY = 0;
    double m_ScaleX = 1;
    double m_ScaleY = 1;
    double m_Rotation = 0;
    double m_OffsetX = 0;
    double m_OffsetY = 0;
    bool m_IsCtrlKey = false;
    bool m_IsAltKey = false;
    bool m_IsShiftKey = false;
};

} // namespace rt
