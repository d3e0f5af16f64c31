/*
 * Keeps what an event was constructed with apart from the state of its one dispatch. The
 * dispatcher calls beginDispatch, then enterNode for the nodes that have listeners to run, then
 * endDispatch. An event already marked as dispatched is cloned instead.
 */
#include "rt/events/Event.h"

#include "rt/events/EventDispatcher.h"

namespace rt {

std::shared_ptr<Event> Event::create(std::string type, bool bubbles, bool cancelable) {
    return std::make_shared<Event>(std::move(type), bubbles, cancelable);
}

Event::Event(std::string type, bool bubbles, bool cancelable)
    : m_Type(std::move(type)), m_Bubbles(bubbles), m_Cancelable(cancelable) {}

// The members left out take their defaults, so the clone of a stopped or prevented event is
// neither.
Event::Event(const Event& other)
    : Object(other), m_Type(other.m_Type), m_Bubbles(other.m_Bubbles), m_Cancelable(other.m_Cancelable) {}

Event::~Event() = default;

EventDispatcher* Event::target() const {
    // The handle points to a pointer to the dispatcher, hence the second dereference.
    auto handle = m_Target.lock();
    return handle ? *handle : nullptr;
}

std::shared_ptr<Event> Event::clone() const {
    return std::make_shared<Event>(*this);
}

std::string Event::toString() const {
    return formatToString("Event");
}

std::string
Event::formatToString(std::string_view className,
                      std::initializer_list<std::pair<std::string_view, std::string>> extraFields) const {
    std::string text = "[";
    text += className;
    text += " type=\"" + m_Type + "\"";
    text += m_Bubbles ? " bubbles=true" : " bubbles=false";
    text += m_Cancelable ? " cancelable=true" : " cancelable=false";
    text += " eventPhase=" + std::to_string(static_cast<uint32_t>(m_Phase));
    for (const auto& [name, value] : extraFields) {
        text += ' ';
        text += name;
        text += '=';
        text += value;
    }
    text += ']';
    return text;
}

void Event::beginDispatch(const EventDispatcher& target) {
    // endDispatch does not clear this mark, so dispatching the event again goes through a clone.
    m_HasBeenDispatched = true;
    m_Target = target.weakHandle();
}

} // namespace rt
