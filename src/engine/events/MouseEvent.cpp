/*
 * Forwards pointer position, modifier keys, button state and wheel delta to the one runtime event
 * it wraps, so both show the same values. The CustomEvent base takes its type and bubbling from
 * that event and gets an empty payload, which leaves the payload fields at their defaults. The
 * accessors rely on the constructor having refused a null event.
 */
#include "engine/events/MouseEvent.h"

#include "rt/lang/Error.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Value.h"

namespace engine {

namespace {

// Called from the base-class initializer, before m_NativeEvent exists, so a null event throws
// before the base is built.
const rt::MouseEvent& requireEvent(const std::shared_ptr<rt::MouseEvent>& nativeEvent) {
    if (!nativeEvent)
        throw rt::TypeError("MouseEvent: Cannot access a property or method of a null object reference.",
                            1009);
    return *nativeEvent;
}

} // namespace

MouseEvent::MouseEvent(std::shared_ptr<rt::MouseEvent> nativeEvent)
    : game::CustomEvent(requireEvent(nativeEvent).type(), rt::Value(), requireEvent(nativeEvent).bubbles()),
      m_NativeEvent(std::move(nativeEvent)) {}

MouseEvent::~MouseEvent() = default;

double MouseEvent::stageX() const {
    return m_NativeEvent->stageX();
}
double MouseEvent::stageY() const {
    return m_NativeEvent->stageY();
}
double MouseEvent::localX() const {
    return m_NativeEvent->localX();
}
void MouseEvent::setLocalX(double value) {
    m_NativeEvent->setLocalX(value);
}
double MouseEvent::localY() const {
    return m_NativeEvent->localY();
}
void MouseEvent::setLocalY(double value) {
    m_NativeEvent->setLocalY(value);
}
bool MouseEvent::ctrlKey() const {
    return m_NativeEvent->ctrlKey();
}
bool MouseEvent::altKey() const {
    return m_NativeEvent->altKey();
}
bool MouseEvent::shiftKey() const {
    return m_NativeEvent->shiftKey();
}
bool MouseEvent::buttonDown() const {
    return m_NativeEvent->buttonDown();
}
int32_t MouseEvent::delta() const {
    return m_NativeEvent->delta();
}

// The runtime event takes its three modifiers together, so each setter reads the other two back
// and passes them on unchanged.
void MouseEvent::setCtrlKey(bool value) {
    m_NativeEvent->setModifiers(value, altKey(), shiftKey());
}
void MouseEvent::setAltKey(bool value) {
    m_NativeEvent->setModifiers(ctrlKey(), value, shiftKey());
}
void MouseEvent::setShiftKey(bool value) {
    m_NativeEvent->setModifiers(ctrlKey(), altKey(), value);
}

std::string MouseEvent::toString() const {
    return m_NativeEvent->toString();
}

} // namespace engine
