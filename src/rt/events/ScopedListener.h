#pragma once

#include "rt/events/EventDispatcher.h"

#include <memory>
#include <string_view>

namespace rt {

// Owns one listener registration and removes it when destroyed, so no return
// or exception can leave a listener behind. Holds the dispatcher weakly: a
// dispatcher that dies first is simply forgotten. Move-only.
//
// Adding an identical listener twice gives the same id, so two scoped
// listeners may name one registration; the first to go removes it.
class ScopedListener {
public:
    ScopedListener() = default;
    // Takes over a registration made earlier.
    ScopedListener(EventDispatcher& dispatcher, ListenerId id);
    // Registers the listener and owns the registration.
    ScopedListener(EventDispatcher& dispatcher, std::string_view type, EventListener listener,
                   bool useCapture = false, int priority = 0);
    ScopedListener(ScopedListener&& other) noexcept;
    ScopedListener& operator=(ScopedListener&& other) noexcept;
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;
    ~ScopedListener();

    ListenerId id() const { return m_Id; }
    // Whether it still owns a registration on a living dispatcher.
    bool isActive() const { return m_Id != kNoListener && !m_Dispatcher.expired(); }

    // Removes the registration now.
    void reset();
    // Gives up ownership; the listener stays registered.
    ListenerId release();

private:
    std::weak_ptr<EventDispatcher* const> m_Dispatcher;
    ListenerId m_Id = kNoListener;
};

} // namespace rt
