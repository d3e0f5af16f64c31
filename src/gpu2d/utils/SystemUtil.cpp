/*
 * Tracks whether the application is active and holds back calls while it is not. The public
 * queries and executeWhenApplicationIsActive call initialize themselves, so callers need no set-up
 * step. After that, the two event handlers update the shared static state, and onActivate runs the
 * waiting calls in the order they were queued.
 */
#include "gpu2d/utils/SystemUtil.h"

#include "rt/app/Application.h"
#include "rt/events/Event.h"

namespace gpu2d::utils {

bool SystemUtil::sInitialized = false;
bool SystemUtil::sApplicationActive = true;
std::vector<std::function<void()>> SystemUtil::sWaitingCalls;
std::string SystemUtil::sPlatform;
bool SystemUtil::sAIR = false;

void SystemUtil::initialize() {
    if (sInitialized)
        return;
    // This guard keeps the listeners from being registered again on later calls.
    sInitialized = true;
    // This runtime runs on Linux desktops only.
    sPlatform = "LNX";
    rt::Application& application = rt::Application::instance();
    application.addEventListener(rt::Event::kActivate, rt::EventListener(&SystemUtil::onActivate));
    application.addEventListener(rt::Event::kDeactivate, rt::EventListener(&SystemUtil::onDeactivate));
    sAIR = true;
}

bool SystemUtil::isApplicationActive() {
    initialize();
    return sApplicationActive;
}

bool SystemUtil::isAIR() {
    initialize();
    return sAIR;
}

// The reference is to the static string itself, so it reads empty after reset until the next
// initialize.
const std::string& SystemUtil::platform() {
    initialize();
    return sPlatform;
}

bool SystemUtil::isDesktop() {
    initialize();
    for (const char* tag : {"WIN", "MAC", "LNX"})
        if (sPlatform.find(tag) != std::string::npos)
            return true;
    return false;
}

void SystemUtil::executeWhenApplicationIsActive(std::function<void()> call) {
    initialize();
    if (sApplicationActive)
        call();
    else
        sWaitingCalls.push_back(std::move(call));
}

void SystemUtil::reset() {
    // exists() is asked first so that instance() is used only when there is an application to
    // detach from.
    if (sInitialized && rt::Application::exists()) {
        rt::Application& application = rt::Application::instance();
        application.removeEventListener(rt::Event::kActivate, rt::EventListener(&SystemUtil::onActivate));
        application.removeEventListener(rt::Event::kDeactivate, rt::EventListener(&SystemUtil::onDeactivate));
    }
    sInitialized = false;
    sApplicationActive = true;
    sWaitingCalls.clear();
    sPlatform.clear();
    sAIR = false;
}

void SystemUtil::onActivate(rt::Event&) {
    // Set before the calls run, so a call that submits another one has it executed at once instead
    // of queued.
    sApplicationActive = true;
    // The queue is moved to a local list, so changes to sWaitingCalls during a call do not disturb
    // the loop.
    std::vector<std::function<void()>> calls = std::move(sWaitingCalls);
    sWaitingCalls.clear();
    for (const std::function<void()>& call : calls)
        call();
}

void SystemUtil::onDeactivate(rt::Event&) {
    sApplicationActive = false;
}

} // namespace gpu2d::utils
