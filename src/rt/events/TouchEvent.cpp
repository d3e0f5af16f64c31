/*
 * Builds, copies and prints a touch event. The related object is kept as a weak handle, which a
 * clone shares, so neither event keeps that object alive.
 */
#include "rt/events/TouchEvent.h"

#include "rt/lang/Value.h"
#include "rt/display/InteractiveObject.h"

namespace rt {

// Stage coordinates start as a copy of the local ones: a touch built at local 40, 25 also reports
// stage 40, 25 until setStagePosition is called.
TouchEvent::TouchEvent(std::string type, bool bubbles, bool cancelable, int touchPointID,
                       bool isPrimaryTouchPoint, double localX, double localY, double sizeX, double sizeY,
                       double pressure)
    : Event(std::move(type), bubbles, cancelable), m_TouchPointID(touchPointID),
      m_IsPrimaryTouchPoint(isPrimaryTouchPoint), m_LocalX(localX), m_LocalY(localY), m_StageX(localX),
      m_StageY(localY), m_SizeX(sizeX), m_SizeY(sizeY), m_Pressure(pressure) {}

// Null also comes back when the living dispatcher behind the handle is not an InteractiveObject.
InteractiveObject* TouchEvent::relatedObject() const {
    return dynamic_cast<InteractiveObject*>(EventDispatcher::fromHandle(m_RelatedObject));
}

void TouchEvent::setRelatedObject(InteractiveObject* relatedObject) {
    m_RelatedObject = relatedObject ? relatedObject->weakHandle() : std::weak_ptr<EventDispatcher* const>();
}

std::shared_ptr<Event> TouchEvent::clone() const {
    return std::make_shared<TouchEvent>(*this);
}

// Prints the stage position only; local position, contact size, modifier keys and the related
// object are left out.
std::string TouchEvent::toString() const {
    return formatToString("TouchEvent", {{"touchPointID", std::to_string(m_TouchPointID)},
                                         {"isPrimaryTouchPoint", m_IsPrimaryTouchPoint ? "true" : "false"},
                                         {"stageX", Value(m_StageX).toString()},
                                         {"stageY", Value(m_StageY).toString()},
                                         {"pressure", Value(m_Pressure).toString()}});
}

} // namespace rt
