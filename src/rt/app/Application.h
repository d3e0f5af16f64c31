#pragma once

#include "rt/events/EventDispatcher.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

// The frame loop and the application's life cycle (the runtime's native
// application object: "activate" and "deactivate" are dispatched on it).
//
// One frame (runFrame):
//   1. pump hooks (window and input events, network and file completions),
//   2. work posted from other threads (postToMainThread),
//   3. due delayed calls and timers, in order of due time,
//   4. "enterFrame" then "exitFrame" on frameEvents(),
//   5. render hooks (the 2D framework draws, the native display list is
//      composited on top, the frame is presented).
// Everything runs on the main thread; only postToMainThread and quit may be
// called from other threads. An exception escaping a hook, call or listener
// is logged and handed to the uncaught-error handler; the frame goes on.
class Application : public EventDispatcher {
public:
    using CallId = std::uint64_t;
    using HookId = std::uint64_t;
    using Work = std::function<void()>;
    using ErrorHandler = std::function<void(std::exception_ptr error)>;

    using ExitCondition = std::function<bool()>;

    static constexpr double kForegroundFrameRate = 30;
    static constexpr double kBackgroundFrameRate = 4;
    // How long an exiting run waits at most for its exit condition.
    static constexpr double kExitGraceMs = 3000;

    // Created on first use.
    static Application& instance();
    static bool exists();
    // Destroys the instance with its queues, calls and hooks (tests). Never
    // call it during a frame or while other threads may post.
    static void reset();

    Application();
    ~Application() override;

    // ---- life cycle ----
    bool isActive() const { return m_IsActive; }
    // A change dispatches "activate" or "deactivate" on this object and sets
    // the frame rate to 30 or 4 frames per second.
    void setActive(bool isActive);
    double frameRate() const { return m_FrameRate; }
    // Frames per second, kept within 0.01 to 1000 as the runtime does.
    void setFrameRate(double framesPerSecond);
    // Kept for the game to set and read; nothing here acts on them.
    const std::string& systemIdleMode() const { return m_SystemIdleMode; }
    void setSystemIdleMode(std::string mode) { m_SystemIdleMode = std::move(mode); }
    bool executeInBackground() const { return m_ExecuteInBackground; }
    void setExecuteInBackground(bool isExecuted) { m_ExecuteInBackground = isExecuted; }

    // ---- ending a run by the user (window closed, SIGTERM, SIGINT) ----
    // The run dispatches "deactivate" (when active) and then "exiting" on
    // this object at the start of its next frame, and ends once the exit
    // condition holds or kExitGraceMs have passed. Thread-safe.
    void requestExit() { m_IsExitRequested.store(true); }
    bool isExiting() const { return m_IsExiting; }
    // The game sets the condition (its keep-alive answered); without one the
    // run ends right after the events.
    void setExitCondition(ExitCondition condition) { m_ExitCondition = std::move(condition); }
    // SIGTERM, SIGINT and SIGHUP request the exit of the running application from
    // now on (the default action comes back with restoreStopSignals).
    static void catchStopSignals();
    // For a host that runs frames itself: takes a caught stop signal as an
    // exit request and answers whether the run should end now (what run()
    // checks before each frame).
    // A signal taken is logged as "stopped by SIGTERM" (SIGINT, SIGHUP).
    bool pollExit();
    static void restoreStopSignals();

    // ---- the loop ----
    void runFrame();
    // Runs frames at the frame rate until quit(), or until the "frameLimit"
    // setting's number of frames has run (0: no limit). Frames that come late
    // are not made up for. Returns the exit code quit() was given (0 when the
    // frame limit ended the run).
    int run();
    // Ends run() after the current frame with this exit code.
    void quit(int exitCode = 0) {
        m_ExitCode.store(exitCode);
        m_IsQuitRequested.store(true);
    }
    // The code of the last quit() (0 before any).
    int exitCode() const { return m_ExitCode.load(); }
    // Frames run since this instance was created.
    std::uint64_t frameCount() const { return m_FrameCount; }
    // The clock's time (ms) at the start of the current or last frame.
    double frameTime() const { return m_FrameTime; }
    // "enterFrame" and "exitFrame" are dispatched here every frame.
    EventDispatcher& frameEvents() { return *m_FrameEvents; }

    // ---- hooks of the layers above ----
    // Lower order runs first; equal orders in the order they were added.
    HookId addPumpHook(Work hook, int order = 0);
    HookId addRenderHook(Work hook, int order = 0);
    bool removeHook(HookId id);

    // ---- deferred work ----
    // Thread-safe. Runs in step 2 of the next frame; work posted while the
    // queue is delivered waits for the frame after.
    void postToMainThread(Work work);
    // Runs the call in the first frame at least delayMs after now. Calls due
    // in the same frame run in order of due time, then of scheduling; a call
    // scheduled while due calls run waits for the next frame, so a delay of 0
    // means "next frame".
    CallId callLater(double delayMs, Work call);
    // The same with an absolute due time on the clock (ms).
    CallId callAt(double timeMs, Work call);
    // False when the call already ran, was cancelled or is unknown.
    bool cancelCall(CallId id);
    bool isCallPending(CallId id) const { return m_DueTimes.contains(id); }

    // Returns the handler it replaces.
    ErrorHandler setUncaughtErrorHandler(ErrorHandler handler);

private:
    struct Hook {
        HookId id;
        int order;
        Work work;
        bool isRemoved = false;
    };
    using HookList = std::vector<std::shared_ptr<Hook>>;

    HookId addHook(HookList& hooks, Work work, int order);
    void runHooks(const HookList& hooks);
    void deliverPostedWork();
    void runDueCalls();
    void dispatchFrameEvent(const char* type);
    // Starts the exit when it was asked for; true once the run should end.
    bool checkExit();
    void guarded(const Work& work, const char* what);

    bool m_IsActive = true;
    double m_FrameRate = kForegroundFrameRate;
    std::string m_SystemIdleMode = "normal";
    bool m_ExecuteInBackground = false;
    std::atomic<bool> m_IsExitRequested{false};
    bool m_IsExiting = false;
    double m_ExitStartTime = 0;
    ExitCondition m_ExitCondition;
    std::atomic<bool> m_IsQuitRequested{false};
    std::atomic<int> m_ExitCode{0};
    std::uint64_t m_FrameCount = 0;
    double m_FrameTime = 0;
    std::shared_ptr<EventDispatcher> m_FrameEvents;

    HookList m_PumpHooks;
    HookList m_RenderHooks;

    std::mutex m_PostedMutex;
    std::vector<Work> m_Posted;

    // Keyed by (due time, id): ids grow, so equal due times keep scheduling order.
    std::map<std::pair<double, CallId>, Work> m_Calls;
    std::unordered_map<CallId, double> m_DueTimes;

    ErrorHandler m_UncaughtErrorHandler;
};

} // namespace rt
