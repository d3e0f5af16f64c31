/*
 * Holds one process-wide foreground flag that TextureGenerator::request() reads to decide between
 * uploading now and waiting. The flag starts from the application's state and is then switched by
 * its activate and deactivate events.
 */
#include "reel/display/NativeApplicationState.h"

#include "rt/app/Application.h"
#include "rt/events/Event.h"

#include <memory>

namespace reel::display {

namespace {

std::unique_ptr<NativeApplicationState>& nativeApplicationStateInstance() {
    static std::unique_ptr<NativeApplicationState> instance;
    return instance;
}

// Runs before the generators' own "activate" listeners, whenever they were added.
constexpr int kNativeApplicationStatePriority = 1;

} // namespace

NativeApplicationState& NativeApplicationState::instance() {
    auto& instance = nativeApplicationStateInstance();
    // An inactive m_Activate means this instance no longer receives events and its flag would go
    // stale. The replacement destroys the old instance, so a reference from an earlier call must
    // not be kept.
    if (!instance || !instance->m_Activate.isActive())
        instance = std::make_unique<NativeApplicationState>();
    return *instance;
}

void NativeApplicationState::reset() {
    nativeApplicationStateInstance().reset();
}

NativeApplicationState::NativeApplicationState() {
    rt::Application& application = rt::Application::instance();
    // Made late, it starts from what the application already went through.
    m_IsActive = application.isActive();
    // A texture callback may make another request during the activation event; if the flag were
    // still false then, that request would be parked instead of carried out.
    m_Activate = rt::ScopedListener(application, rt::Event::kActivate,
                                    rt::bind(this, &NativeApplicationState::onAppActivation), false,
                                    kNativeApplicationStatePriority);
    m_Deactivate = rt::ScopedListener(application, rt::Event::kDeactivate,
                                      rt::bind(this, &NativeApplicationState::onAppDeactivation), false,
                                      kNativeApplicationStatePriority);
}

NativeApplicationState::~NativeApplicationState() = default;

void NativeApplicationState::onAppDeactivation(rt::Event&) {
    m_IsActive = false;
}

void NativeApplicationState::onAppActivation(rt::Event&) {
    m_IsActive = true;
}

} // namespace reel::display
