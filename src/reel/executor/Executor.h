#pragma once

#include "rt/lang/Object.h"
#include "signals/Forward.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace rt {
class Event;
class Timer;
} // namespace rt

namespace reel::executor {

class Future;
class FutureTask;

// A queue of asynchronous tasks, started in submission order on a 1 ms timer,
// with at most maxSimultaneous of them unfinished at a time (0: no limit). A
// task runs until its code completes its future; the executor completes one by
// itself only by failing it when its function throws while being started, or
// by cancelling it while queued in shutdownNow.
//
// A busy executor keeps itself alive until it is idle, so whoever submits work
// need not hold it.
class Executor final : public rt::Object {
public:
    // Completes a task: call it with the result (or error), or with {}.
    using Callback = std::function<void(const rt::Value& value)>;
    // A task given its future.
    using TaskFunction = std::function<void(const std::shared_ptr<FutureTask>& future)>;
    // A task given its success and failure callbacks.
    using CallbackFunction = std::function<void(const Callback& onSuccess, const Callback& onFailure)>;
    using Function = std::variant<TaskFunction, CallbackFunction>;

    static std::shared_ptr<Executor> create(int32_t maxSimultaneous = 0);
    explicit Executor(int32_t maxSimultaneous = 0);
    ~Executor() override;

    // Emits the executor once, when it is shut down and idle.
    std::shared_ptr<signals::SignalView> terminated() const;
    // Emit each task's future: succeeded or failed, then completed.
    std::shared_ptr<signals::SignalView> succeeded() const;
    std::shared_ptr<signals::SignalView> failed() const;
    std::shared_ptr<signals::SignalView> completed() const;

    bool isShutdown() const { return m_IsShutdown; }
    bool isIdle() const { return m_Running.empty() && m_ToRun.empty(); }
    bool isTerminated() const { return m_IsTerminated; }

    // Queue the task for the next timer tick and return its future. Throw
    // rt::Error "Submission to a shutdown executor!" after shutdown.
    std::shared_ptr<Future> submit(TaskFunction f);
    std::shared_ptr<Future> submit(CallbackFunction f);
    std::vector<std::shared_ptr<Future>> submitAll(std::vector<Function> functions);

    // Refuses further submissions; queued and running tasks still finish.
    void shutdown();
    // Also cancels the queued tasks and returns their functions in queue
    // order. Running tasks are not touched.
    std::vector<Function> shutdownNow();

    std::string toString() const override { return "[object Executor]"; }

protected:
    void onCompleted(const std::shared_ptr<Future>& future);
    void runIfAvailable();
    void terminateIfNecessary();
    void handleTimer(rt::Event& event);

private:
    struct ToRun {
        std::shared_ptr<FutureTask> future;
        Function f;
    };

    std::shared_ptr<Future> enqueue(Function f);
    bool hasFreeSlot() const;
    static void start(const ToRun& task);
    void releaseIfIdle();

    std::shared_ptr<signals::Signal> m_Terminated;
    std::shared_ptr<signals::Signal> m_Succeeded;
    std::shared_ptr<signals::Signal> m_Failed;
    std::shared_ptr<signals::Signal> m_Completed;
    int32_t m_MaxSimultaneous = 0;
    bool m_IsShutdown = false;
    bool m_IsTerminated = false;
    std::deque<ToRun> m_ToRun;
    // Futures of started, unfinished tasks, in starting order.
    std::vector<std::shared_ptr<Future>> m_Running;
    std::shared_ptr<rt::Timer> m_Timer;
    // Set while tasks are queued or running.
    std::shared_ptr<Executor> m_KeepAlive;
};

} // namespace reel::executor
