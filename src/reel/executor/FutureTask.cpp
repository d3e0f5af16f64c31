/*
 * Lets task code complete its own future and turns exceptions from monitored code into failures,
 * with applyMonitored as the one place that catches them.
 */
#include "reel/executor/FutureTask.h"

#include "reel/executor/TaskError.h"

namespace reel::executor {

std::shared_ptr<FutureTask> FutureTask::create(OnCompleted onCompleted) {
    return std::make_shared<FutureTask>(std::move(onCompleted));
}

FutureTask::FutureTask(OnCompleted onCompleted) : Future(std::move(onCompleted)) {}

void FutureTask::succeed() {
    onSuccess();
}

void FutureTask::succeed(const rt::Value& result) {
    onSuccess(result);
}

void FutureTask::fail(const rt::Value& error) {
    onFailure(error);
}

void FutureTask::succeedAfter(const Monitored& f) {
    applyMonitored(f);
    // f may have completed the task, or thrown and so failed it.
    if (!isComplete())
        succeed();
}

void FutureTask::monitor(const Monitored& f) {
    applyMonitored(f);
}

void FutureTask::applyMonitored(const Monitored& monitored) {
    // Completing may drop the caller's last reference to this task.
    auto self = shared_from_this();
    try {
        monitored();
    } catch (...) {
        // When the code completed the task before it threw, the first outcome stands.
        fail(rt::Value(TaskError::fromCurrentException()));
    }
}

} // namespace reel::executor
