/*
 * Builds, copies and prints a mouse event. Both positions start from the local coordinates, and
 * the related object is held through a weak handle that does not keep it alive.
 */
#include "rt/events/MouseEvent.h"

#include "rt/lang/Value.h"
#include "rt/display/InteractiveObject.h"

namespace rt {

// The stage position starts equal to the local one: localX 12 and localY 30 give stage 12, 30
// until setStagePosition replaces it. Later setLocalX or setLocalY calls do not move it.
MouseEvent::MouseEvent(std::string type, bool bubbles, bool cancelable, double localX, double localY,
                       bool buttonDown, int delta)
    : Event(std::move(type), bubbles, cancelable), m_LocalX(localX), m_LocalY(localY), m_StageX(localX),
      m_StageY(localY), m_IsButtonDown(buttonDown), m_Delta(delta) {}

InteractiveObject* MouseEvent::relatedObject() const {
    return dynamic_cast<InteractiveObject*>(EventDispatcher::fromHandle(m_RelatedObject));
}

void MouseEvent::setRelatedObject(InteractiveObject* relatedObject) {
    m_RelatedObject = relatedObject ? relatedObject->weakHandle() : std::weak_ptr<EventDispatcher* const>();
}

std::shared_ptr<Event> MouseEvent::clone() const {
    return std::make_shared<MouseEvent>(*this);
}

// Movement, click count, modifier keys and the related object are not printed.
std::string MouseEvent::toString() const {
    return formatToString("MouseEvent", {{"localX", Value(m_LocalX).toString()},
                                         {"localY", Value(m_LocalY).toString()},
                                         {"stageX", Value(m_StageX).toString()},
                                         {"stageY", Value(m_StageY).toString()},
                                         {"buttonDown", m_IsButtonDown ? "true" : "false"},
                                         {"delta", std::to_string(m_Delta)}});
}

} // namespace rt
