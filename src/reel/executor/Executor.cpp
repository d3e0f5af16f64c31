/*
 * Runs queued task functions within a limit on how many may be unfinished. Submitting only pairs
 * the function with a FutureTask in m_ToRun and starts the timer; the tick moves tasks to
 * m_Running and calls them. A finishing future calls back into onCompleted(), which emits the
 * signals, frees the slot and starts the next tasks without waiting for a tick. A task may finish
 * while it is being started, so these methods can re-enter each other.
 */
#include "reel/executor/Executor.h"

#include "reel/executor/FutureTask.h"
#include "reel/executor/TaskError.h"
#include "rt/app/Timer.h"
#include "rt/events/TimerEvent.h"
#include "rt/lang/Error.h"
#include "signals/Signal.h"

#include <algorithm>

namespace reel::executor {

namespace {

// Short enough that a queued task starts on the next frame.
constexpr double kTimerDelayMs = 1;

} // namespace

std::shared_ptr<Executor> Executor::create(int32_t maxSimultaneous) {
    return std::make_shared<Executor>(maxSimultaneous);
}

Executor::Executor(int32_t maxSimultaneous)
    : m_Terminated(signals::Signal::create()), m_Succeeded(signals::Signal::create()),
      m_Failed(signals::Signal::create()), m_Completed(signals::Signal::create()),
      m_MaxSimultaneous(maxSimultaneous), m_Timer(rt::Timer::create(kTimerDelayMs)) {
    // The executor owns the timer, so the listener never outlives it.
    m_Timer->addEventListener(rt::TimerEvent::kTimer, [this](rt::Event& event) { handleTimer(event); });
}

Executor::~Executor() {
    m_Timer->stop();
}

// ---- signals ----

std::shared_ptr<signals::SignalView> Executor::terminated() const {
    return m_Terminated;
}

std::shared_ptr<signals::SignalView> Executor::succeeded() const {
    return m_Succeeded;
}

std::shared_ptr<signals::SignalView> Executor::failed() const {
    return m_Failed;
}

std::shared_ptr<signals::SignalView> Executor::completed() const {
    return m_Completed;
}

// ---- submission ----

std::shared_ptr<Future> Executor::submit(TaskFunction f) {
    return enqueue(std::move(f));
}

std::shared_ptr<Future> Executor::submit(CallbackFunction f) {
    return enqueue(std::move(f));
}

std::vector<std::shared_ptr<Future>> Executor::submitAll(std::vector<Function> functions) {
    std::vector<std::shared_ptr<Future>> futures;
    futures.reserve(functions.size());
    for (Function& f : functions)
        futures.push_back(enqueue(std::move(f)));
    return futures;
}

std::shared_ptr<Future> Executor::enqueue(Function f) {
    if (m_IsShutdown)
        throw rt::Error("Submission to a shutdown executor!");
    // The future's callback holds the executor weakly, so a caller who keeps a future does not
    // keep the executor alive; m_KeepAlive does that while there is work.
    std::weak_ptr<Executor> weakSelf = sharedAs<Executor>();
    auto future = FutureTask::create([weakSelf](const std::shared_ptr<Future>& completed) {
        if (auto self = weakSelf.lock())
            self->onCompleted(completed);
    });
    m_ToRun.push_back({future, std::move(f)});
    m_KeepAlive = sharedAs<Executor>();
    m_Timer->start();
    return future;
}

// ---- shutdown ----

void Executor::shutdown() {
    m_IsShutdown = true;
    terminateIfNecessary();
}

std::vector<Executor::Function> Executor::shutdownNow() {
    auto self = sharedAs<Executor>();
    shutdown();
    std::deque<ToRun> queued;
    queued.swap(m_ToRun);
    std::vector<Function> notStarted;
    notStarted.reserve(queued.size());
    for (ToRun& task : queued) {
        task.future->onCancel();
        notStarted.push_back(std::move(task.f));
    }
    // Emptying the queue may have made the executor idle. With one task running and two queued,
    // two functions are returned and termination waits for the running task.
    terminateIfNecessary();
    releaseIfIdle();
    return notStarted;
}

// ---- running ----

void Executor::onCompleted(const std::shared_ptr<Future>& future) {
    auto self = sharedAs<Executor>();
    // This first signal is emitted with the future still in m_Running, so isIdle() is false for
    // its listeners; m_Completed comes after the removal and may find the executor idle.
    if (future->isSuccessful())
        m_Succeeded->emit(rt::Value(future));
    else
        m_Failed->emit(rt::Value(future));
    auto running = std::find(m_Running.begin(), m_Running.end(), future);
    if (running == m_Running.end())
        throw rt::Error("Unknown future completed? " + future->toString());
    m_Running.erase(running);
    m_Completed->emit(rt::Value(future));
    runIfAvailable();
    terminateIfNecessary();
    releaseIfIdle();
}

bool Executor::hasFreeSlot() const {
    // With a limit of 2, one running task gives 1 < 2 and a free slot; two give 2 < 2 and none.
    return m_MaxSimultaneous == 0 || m_Running.size() < static_cast<size_t>(m_MaxSimultaneous);
}

void Executor::runIfAvailable() {
    auto self = sharedAs<Executor>();
    std::shared_ptr<FutureTask> starting;
    try {
        while (!m_ToRun.empty() && hasFreeSlot()) {
            ToRun task = std::move(m_ToRun.front());
            m_ToRun.pop_front();
            starting = task.future;
            // The task must be in m_Running before it starts, or onCompleted() would throw for one
            // that finishes inside start().
            m_Running.push_back(task.future);
            start(task);
        }
    } catch (...) {
        // Failing the task frees its slot and starts the rest.
        starting->onFailure(rt::Value(TaskError::fromCurrentException()));
    }
}

void Executor::start(const ToRun& task) {
    if (const auto* f = std::get_if<TaskFunction>(&task.f)) {
        (*f)(task.future);
        return;
    }
    const std::shared_ptr<FutureTask>& future = task.future;
    // Each closure owns a reference to the future, so a task may keep one and call it long after
    // start() returns.
    const Callback onSuccess = [future](const rt::Value& result) { future->onSuccess(result); };
    const Callback onFailure = [future](const rt::Value& error) { future->onFailure(error); };
    std::get<CallbackFunction>(task.f)(onSuccess, onFailure);
}

void Executor::terminateIfNecessary() {
    if (!m_IsShutdown || m_IsTerminated || !isIdle())
        return;
    // Set before emitting, so a listener that calls shutdown() again cannot cause a second
    // emission.
    m_IsTerminated = true;
    m_Terminated->emit(rt::Value(sharedAs<Executor>()));
}

void Executor::handleTimer(rt::Event&) {
    // A task that finishes at once can make releaseIfIdle() drop m_KeepAlive; self keeps the
    // executor alive for the m_Timer access below.
    auto self = sharedAs<Executor>();
    runIfAvailable();
    // With all slots taken and tasks still queued, the timer keeps ticking.
    if (m_ToRun.empty())
        m_Timer->stop();
}

void Executor::releaseIfIdle() {
    // The caller holds a reference of its own while this runs.
    if (isIdle())
        m_KeepAlive.reset();
}

} // namespace reel::executor
