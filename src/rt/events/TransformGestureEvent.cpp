/*
 * Builds, copies and prints a gesture event whose whole state is plain values held in the object.
 * Position, modifiers and the other fields are read back through the header's accessors.
 */
#include "rt/events/TransformGestureEvent.h"

#include "rt/lang/Value.h"

namespace rt {

// The stage position starts as a copy of the local one, so the two agree until setStagePosition or
// setLocalPosition is called. Modifier keys are not parameters and stay false until setModifiers.
TransformGestureEvent::TransformGestureEvent(std::string type, bool bubbles, bool cancelable, std::string phase,
                                             double localX, double localY, double scaleX, double scaleY,
                                             double rotation, double offsetX, double offsetY)
    : Event(std::move(type), bubbles, cancelable), m_Phase(std::move(phase)), m_LocalX(localX), m_LocalY(localY),
      m_StageX(localX), m_StageY(localY), m_ScaleX(scaleX), m_ScaleY(scaleY), m_Rotation(rotation),
      m_OffsetX(offsetX), m_OffsetY(offsetY) {}

std::shared_ptr<Event> TransformGestureEvent::clone() const {
    return std::make_shared<TransformGestureEvent>(*this);
}

// Stage position, offsets and modifier keys are left out of the text.
std::string TransformGestureEvent::toString() const {
    return formatToString("TransformGestureEvent", {{"phase", "\"" + m_Phase + "\""},
                                                    {"localX", Value(m_LocalX).toString()},
                                                    {"localY", Value(m_LocalY).toString()},
                                                    {"scaleX", Value(m_ScaleX).toString()},
                                                    {"scaleY", Value(m_ScaleY).toString()},
                                                    {"rotation", Value(m_Rotation).toString()}});
}

} // namespace rt
