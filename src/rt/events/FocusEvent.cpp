/*
 * Builds, copies and prints a focus event whose other object is kept as a weak handle, so the
 * event neither owns that object nor dangles once it is destroyed.
 */
#include "rt/events/FocusEvent.h"

#include "rt/display/InteractiveObject.h"

namespace rt {

FocusEvent::FocusEvent(std::string type, bool bubbles, bool cancelable, InteractiveObject* relatedObject,
                       bool shiftKey, uint32_t keyCode)
    : Event(std::move(type), bubbles, cancelable), m_IsShiftKey(shiftKey), m_KeyCode(keyCode) {
    setRelatedObject(relatedObject);
}

// The handle yields an EventDispatcher, so a cast is needed to get back to InteractiveObject; a
// null from fromHandle stays null through it.
InteractiveObject* FocusEvent::relatedObject() const {
    return dynamic_cast<InteractiveObject*>(EventDispatcher::fromHandle(m_RelatedObject));
}

void FocusEvent::setRelatedObject(InteractiveObject* relatedObject) {
    m_RelatedObject = relatedObject ? relatedObject->weakHandle() : std::weak_ptr<EventDispatcher* const>();
}

std::shared_ptr<Event> FocusEvent::clone() const {
    return std::make_shared<FocusEvent>(*this);
}

std::string FocusEvent::toString() const {
    return formatToString("FocusEvent", {{"shiftKey", m_IsShiftKey ? "true" : "false"},
                                         {"keyCode", std::to_string(m_KeyCode)}});
}

} // namespace rt
