#pragma once

#include "managers/session/vo/InitVO.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Event;
class Timer;
} // namespace rt

namespace managers {

// Brings the program's managers up in dependency order. Each named step has
// an init function, a completion test and the names of the steps it waits
// for. After start, a runtime timer that fires every frame starts every step whose
// dependencies are complete, polls the completion tests (repeating within a
// tick while that makes progress, so a chain of synchronous steps completes
// in one tick) and calls the completion function once every step is
// complete. The same tick also drives the transaction queue, the HUD redraw
// queue and asset loading while start-up runs.
class InitManager {
public:
    using InitFunction = std::function<void()>;
    using CompleteFunction = std::function<bool()>;
    using CompletionFunction = std::function<void()>;

    // Each frame: a reply that arrived is met in the next frame, not up to 50 ms later.
    static constexpr double kTimerDelayMs = 1;
    // Every 500th tick (a few seconds) logs the steps still waiting.
    static constexpr int32_t kPendingListTicks = 500;

    InitManager() = delete;

    // Nothing is checked here: duplicate names, unknown dependencies and
    // empty functions are the caller's business. Throws rt::Error once
    // start-up has completed (the step list is gone).
    template <typename... Dependencies>
    static void registerFunction(std::string_view name, InitFunction initFunc, CompleteFunction completeFunc,
                                 Dependencies&&... dependencies) {
        registerStep(name, std::move(initFunc), std::move(completeFunc),
                     std::vector<std::string>{std::string(std::forward<Dependencies>(dependencies))...});
    }
    static void registerStep(std::string_view name, InitFunction initFunc, CompleteFunction completeFunc,
                             std::vector<std::string> dependencies);
    // A step whose completion waits on a server reply: an error reply may
    // drop the request with its batch while the session is re-established, so
    // `ask` sends it again (replacing any copy still waiting).
    static void setReask(std::string_view name, InitFunction ask);
    // After the session was re-established: runs the ask of every started,
    // incomplete step that has one; returns their names in order.
    static std::vector<std::string> reaskAfterSession();
    // Stops the timer for good; the completion function never runs.
    static void idleForever();
    static void start(CompletionFunction completeFunction);
    // 0 with no steps, complete/registered while running, 1 once all are complete.
    static double percentComplete();
    static bool allComplete();
    // The names of the registered steps not yet complete, in registration order.
    static std::vector<std::string> pendingSteps();
    // Some registered step with exactly this name is complete.
    static bool checkDependency(std::string_view name);
    // One tick (the timer's "timer" listener).
    static void update(rt::Event& event);

    // Back to the state at process start (tests).
    static void reset();

    // True once all steps are complete.
    static inline bool inited = false;

private:
    using StepPtr = std::shared_ptr<vo::InitVO>;

    static void logUnknownDependencies();
    static std::string describeDependencies(const vo::InitVO& step);

    // Null once all steps are complete.
    static inline std::optional<std::vector<StepPtr>> m_InitArray = std::vector<StepPtr>();
    static inline std::shared_ptr<rt::Timer> m_Timer;
    static inline CompletionFunction m_CompleteFunction;
    static inline std::vector<std::pair<std::string, InitFunction>> m_Reasks;
    static inline int32_t m_UpdateCount = 0;
    static inline int32_t m_CompleteCount = 0;
    static inline int32_t lastUpdateTime = 0;
};

} // namespace managers
