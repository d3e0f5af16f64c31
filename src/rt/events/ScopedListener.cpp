/*
 * Ties one listener registration to an object's lifetime: the constructors take a weak handle and
 * an id, moves hand both on, and reset, which the destructor also runs, removes the registration
 * if the dispatcher still lives.
 */
#include "rt/events/ScopedListener.h"

#include <utility>

namespace rt {

ScopedListener::ScopedListener(EventDispatcher& dispatcher, ListenerId id)
    : m_Dispatcher(dispatcher.weakHandle()), m_Id(id) {}

ScopedListener::ScopedListener(EventDispatcher& dispatcher, std::string_view type, EventListener listener,
                               bool useCapture, int priority)
    : m_Dispatcher(dispatcher.weakHandle()),
      m_Id(dispatcher.addEventListener(type, std::move(listener), useCapture, priority)) {}

ScopedListener::ScopedListener(ScopedListener&& other) noexcept
    : m_Dispatcher(std::move(other.m_Dispatcher)), m_Id(std::exchange(other.m_Id, kNoListener)) {}

ScopedListener& ScopedListener::operator=(ScopedListener&& other) noexcept {
    if (this != &other) {
        // The registration held so far must go first, or overwriting the id would leave it on its
        // dispatcher with no owner.
        reset();
        m_Dispatcher = std::move(other.m_Dispatcher);
        m_Id = std::exchange(other.m_Id, kNoListener);
    }
    return *this;
}

ScopedListener::~ScopedListener() {
    reset();
}

void ScopedListener::reset() {
    // The id is cleared before the removal, so a nested or repeated reset does not try to remove
    // the same registration again.
    const ListenerId id = std::exchange(m_Id, kNoListener);
    if (EventDispatcher* dispatcher = EventDispatcher::fromHandle(m_Dispatcher))
        dispatcher->removeEventListener(id);
    m_Dispatcher.reset();
}

ListenerId ScopedListener::release() {
    m_Dispatcher.reset();
    return std::exchange(m_Id, kNoListener);
}

} // namespace rt
