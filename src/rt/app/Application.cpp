#include "rt/app/Application.h"

#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/events/Event.h"
#include "rt/app/Log.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <string>

namespace rt {

namespace {

std::mutex s_InstanceMutex;
// At process exit the instance goes the way reset() takes it: the slot is
// empty before the application is destroyed, so objects destroyed later (a
// manager's timer) see no application instead of a freed one.
struct InstanceSlot {
    std::shared_ptr<Application> pointer;
    ~InstanceSlot() {
        std::shared_ptr<Application> old;
        {
            std::lock_guard lock(s_InstanceMutex);
            old = std::move(pointer);
        }
    }
};
InstanceSlot s_Slot;
std::shared_ptr<Application>& s_Instance = s_Slot.pointer;

// Shared by every instance so an id kept across a reset never names a new call.
std::atomic<std::uint64_t> s_NextId{1};

std::uint64_t nextId() {
    return s_NextId.fetch_add(1, std::memory_order_relaxed);
}

// Set by the signal handler, read by the running loop (a handler may only
// touch lock-free atomics).
std::atomic<int> s_StopSignal{0};

extern "C" void onStopSignal(int signal) {
    s_StopSignal.store(signal);
}

const char* stopSignalText(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace

// ---- the instance --------------------------------------------------------------

Application& Application::instance() {
    std::lock_guard lock(s_InstanceMutex);
    if (!s_Instance)
        s_Instance = std::make_shared<Application>();
    return *s_Instance;
}

bool Application::exists() {
    std::lock_guard lock(s_InstanceMutex);
    return s_Instance != nullptr;
}

void Application::reset() {
    std::shared_ptr<Application> old;
    {
        std::lock_guard lock(s_InstanceMutex);
        old = std::move(s_Instance);
    }
    // Destroyed outside the lock: the destructors of pending calls may reach
    // for the instance again.
    old.reset();
}

Application::Application() : m_FrameEvents(std::make_shared<EventDispatcher>()) {}

Application::~Application() = default;

// ---- life cycle ----------------------------------------------------------------

void Application::setActive(bool isActive) {
    if (isActive == m_IsActive)
        return;
    m_IsActive = isActive;
    setFrameRate(isActive ? kForegroundFrameRate : kBackgroundFrameRate);
    Event event(isActive ? Event::kActivate : Event::kDeactivate);
    dispatchEvent(event);
}

void Application::setFrameRate(double framesPerSecond) {
    if (std::isnan(framesPerSecond))
        return;
    m_FrameRate = std::clamp(framesPerSecond, 0.01, 1000.0);
}

// ---- the loop ------------------------------------------------------------------

void Application::runFrame() {
    m_FrameTime = clock().milliseconds();
    ++m_FrameCount;
    runHooks(m_PumpHooks);
    deliverPostedWork();
    runDueCalls();
    dispatchFrameEvent(Event::kEnterFrame);
    dispatchFrameEvent(Event::kExitFrame);
    runHooks(m_RenderHooks);
}

int Application::run() {
    const std::uint32_t frameLimit = Config::instance().getUint("frameLimit");
    std::uint64_t framesRun = 0;
    double nextFrameTime = clock().milliseconds();
    while (!m_IsQuitRequested.load()) {
        if (pollExit())
            break;
        runFrame();
        ++framesRun;
        if (frameLimit != 0 && framesRun >= frameLimit)
            break;
        if (m_IsQuitRequested.load())
            break;
        nextFrameTime += 1000.0 / m_FrameRate;
        // A late frame starts the next one at once; missed frames are not made up.
        nextFrameTime = std::max(nextFrameTime, clock().milliseconds());
        clock().sleepUntil(nextFrameTime);
    }
    const bool quitRequested = m_IsQuitRequested.exchange(false);
    return quitRequested ? m_ExitCode.load() : 0;
}

bool Application::pollExit() {
    if (const int signal = s_StopSignal.exchange(0); signal != 0) {
        Log::info("Application", std::string("stopped by ") + stopSignalText(signal));
        requestExit();
    }
    return checkExit();
}

bool Application::checkExit() {
    if (!m_IsExiting && m_IsExitRequested.load()) {
        m_IsExiting = true;
        m_ExitStartTime = clock().milliseconds();
        guarded([this] { setActive(false); }, "deactivate");
        Event exiting(Event::kExiting);
        guarded([&] { dispatchEvent(exiting); }, Event::kExiting);
        // Without a condition nothing is awaited: the events were the goodbye.
        if (!m_ExitCondition)
            return true;
    }
    if (!m_IsExiting)
        return false;
    if (clock().milliseconds() - m_ExitStartTime >= kExitGraceMs) {
        Log::warning("Application", "exiting without waiting longer for the game to finish");
        return true;
    }
    bool isDone = true;
    guarded([&] { isDone = !m_ExitCondition || m_ExitCondition(); }, "exit condition");
    return isDone;
}

void Application::catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A closed terminal ends the run the same clean way.
    sigaction(SIGHUP, &action, nullptr);
}

void Application::restoreStopSignals() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    s_StopSignal.store(0);
}

void Application::dispatchFrameEvent(const char* type) {
    Event event(type);
    guarded([&] { m_FrameEvents->dispatchEvent(event); }, type);
}

// ---- hooks ---------------------------------------------------------------------

Application::HookId Application::addPumpHook(Work hook, int order) {
    return addHook(m_PumpHooks, std::move(hook), order);
}

Application::HookId Application::addRenderHook(Work hook, int order) {
    return addHook(m_RenderHooks, std::move(hook), order);
}

Application::HookId Application::addHook(HookList& hooks, Work work, int order) {
    const HookId id = nextId();
    auto position =
        std::find_if(hooks.begin(), hooks.end(), [&](const auto& hook) { return hook->order > order; });
    hooks.insert(position, std::make_shared<Hook>(Hook{id, order, std::move(work)}));
    return id;
}

bool Application::removeHook(HookId id) {
    for (HookList* hooks : {&m_PumpHooks, &m_RenderHooks}) {
        auto found =
            std::find_if(hooks->begin(), hooks->end(), [&](const auto& hook) { return hook->id == id; });
        if (found != hooks->end()) {
            // A snapshot being run may still hold it: the flag stops it there.
            (*found)->isRemoved = true;
            hooks->erase(found);
            return true;
        }
    }
    return false;
}

void Application::runHooks(const HookList& hooks) {
    const HookList snapshot = hooks;
    for (const auto& hook : snapshot) {
        if (!hook->isRemoved)
            guarded(hook->work, "hook");
    }
}

// ---- deferred work -------------------------------------------------------------

void Application::postToMainThread(Work work) {
    if (!work)
        return;
    std::lock_guard lock(m_PostedMutex);
    m_Posted.push_back(std::move(work));
}

void Application::deliverPostedWork() {
    std::vector<Work> posted;
    {
        std::lock_guard lock(m_PostedMutex);
        posted.swap(m_Posted);
    }
    for (const Work& work : posted)
        guarded(work, "posted work");
}

Application::CallId Application::callLater(double delayMs, Work call) {
    const double delay = delayMs > 0 ? delayMs : 0;
    return callAt(clock().milliseconds() + delay, std::move(call));
}

Application::CallId Application::callAt(double timeMs, Work call) {
    if (!call)
        return 0;
    if (std::isnan(timeMs))
        timeMs = clock().milliseconds();
    const CallId id = nextId();
    m_Calls.emplace(std::make_pair(timeMs, id), std::move(call));
    m_DueTimes.emplace(id, timeMs);
    return id;
}

bool Application::cancelCall(CallId id) {
    auto found = m_DueTimes.find(id);
    if (found == m_DueTimes.end())
        return false;
    m_Calls.erase(std::make_pair(found->second, id));
    m_DueTimes.erase(found);
    return true;
}

void Application::runDueCalls() {
    const double now = clock().milliseconds();
    // Only calls due before this pass started run in it; those scheduled by
    // them wait for the next frame, so nothing can loop within one frame.
    std::vector<std::pair<double, CallId>> due;
    for (const auto& entry : m_Calls) {
        if (entry.first.first > now)
            break;
        due.push_back(entry.first);
    }
    for (const auto& key : due) {
        auto found = m_Calls.find(key);
        if (found == m_Calls.end())
            continue; // cancelled by an earlier call
        Work call = std::move(found->second);
        m_Calls.erase(found);
        m_DueTimes.erase(key.second);
        guarded(call, "delayed call");
    }
}

// ---- errors --------------------------------------------------------------------

Application::ErrorHandler Application::setUncaughtErrorHandler(ErrorHandler handler) {
    std::swap(m_UncaughtErrorHandler, handler);
    return handler;
}

void Application::guarded(const Work& work, const char* what) {
    try {
        work();
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        std::string message = "uncaught error in ";
        message += what;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            message += ": ";
            message += exception.what();
        } catch (...) {
            message += ": unknown exception";
        }
        Log::error("Application", message);
        if (m_UncaughtErrorHandler)
            m_UncaughtErrorHandler(error);
    }
}

} // namespace rt
