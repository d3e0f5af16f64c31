#pragma once

#include "reel/executor/Future.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace reel::executor {

// The future an Executor hands to its task: the task's code completes it, and
// an exception thrown by code run through it fails it instead of escaping.
class FutureTask final : public Future {
public:
    using Monitored = std::function<void()>;

    static std::shared_ptr<FutureTask> create(OnCompleted onCompleted = nullptr);
    explicit FutureTask(OnCompleted onCompleted = nullptr);

    void succeed();
    void succeed(const rt::Value& result);
    void fail(const rt::Value& error);

    // Runs f; then succeeds with no value unless f completed the task itself.
    void succeedAfter(const Monitored& f);
    // Runs f; a throw fails the task.
    void monitor(const Monitored& f);
    // Wraps a callback of fixed parameters (a lambda or std::function) so that
    // its throws fail the task. With isActiveCallback the wrapper does nothing
    // once the task is complete.
    template <typename F> auto monitoredCallback(F callback, bool isActiveCallback = true) {
        return wrapMonitored(std::function(std::move(callback)), isActiveCallback);
    }

    std::string toString() const override { return "[object FutureTask]"; }

protected:
    void applyMonitored(const Monitored& monitored);

private:
    template <typename Result, typename... Args>
    std::function<void(Args...)> wrapMonitored(std::function<Result(Args...)> callback,
                                               bool isActiveCallback) {
        auto task = std::static_pointer_cast<FutureTask>(shared_from_this());
        return [task, callback = std::move(callback), isActiveCallback](Args... args) {
            if (isActiveCallback && task->isComplete())
                return;
            task->applyMonitored([&] { callback(std::forward<Args>(args)...); });
        };
    }
};

} // namespace reel::executor
