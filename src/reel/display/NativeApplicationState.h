#pragma once

#include "rt/events/ScopedListener.h"

namespace rt {
class Event;
}

namespace reel::display {

// Whether the application is in the foreground, tracked from the "activate"
// and "deactivate" events of rt::Application. One per process, made on first
// use with the application's current state; its listeners run before those
// of the texture generators, so they see the new state on an activation.
class NativeApplicationState final {
public:
    // Made again when the application it listened to was reset.
    static NativeApplicationState& instance();
    // Forgets the instance (tests).
    static void reset();

    NativeApplicationState();
    ~NativeApplicationState();
    NativeApplicationState(const NativeApplicationState&) = delete;
    NativeApplicationState& operator=(const NativeApplicationState&) = delete;

    bool isActive() const { return m_IsActive; }

protected:
    void onAppDeactivation(rt::Event& event);
    void onAppActivation(rt::Event& event);

private:
    bool m_IsActive = true;
    rt::ScopedListener m_Activate;
    rt::ScopedListener m_Deactivate;
};

} // namespace reel::display
