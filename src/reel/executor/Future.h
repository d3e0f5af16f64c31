#pragma once

#include "rt/lang/Object.h"
#include "signals/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace reel::executor {

// The outcome of an asynchronous task: succeeded with a result, failed with an
// error, or cancelled while its task was still queued. Completion is
// announced on the future's signals and then to its owner's callback.
//
// The first completion wins: a later success, failure or cancellation is
// logged and ignored, so a late error cannot fail a load that succeeded.
class Future : public rt::Object {
public:
    static constexpr int32_t kStateDefault = 0;
    static constexpr int32_t kStateFailed = 1;
    static constexpr int32_t kStateSucceeded = 2;
    static constexpr int32_t kStateCancelled = 3;

    // The owner's completion callback; called once (not for a cancellation).
    using OnCompleted = std::function<void(const std::shared_ptr<Future>& future)>;

    static std::shared_ptr<Future> create(OnCompleted onCompleted = nullptr);
    explicit Future(OnCompleted onCompleted = nullptr);
    ~Future() override;

    // Made on first request. Listeners connected after completion are not
    // called for it. succeeded emits the result, failed the error, cancelled
    // nothing, completed the future.
    std::shared_ptr<signals::SignalView> succeeded();
    std::shared_ptr<signals::SignalView> failed();
    std::shared_ptr<signals::SignalView> cancelled();
    std::shared_ptr<signals::SignalView> completed();

    int32_t state() const { return m_State; }
    bool isComplete() const { return m_State != kStateDefault; }
    bool isSuccessful() const { return m_State == kStateSucceeded; }
    bool isFailure() const { return m_State == kStateFailed; }
    bool isCancelled() const { return m_State == kStateCancelled; }
    // The success result or the failure's error; undefined before.
    const rt::Value& result() const { return m_Result; }

    std::string toString() const override;

    // Completion, for the executor and its tasks.
    void onSuccess(const rt::Value& result = rt::Value());
    void onFailure(const rt::Value& error);
    void onCancel();

protected:
    void dispatchCompletion();

private:
    // False (and a log line) when the future is already complete.
    bool acceptsCompletion(const char* outcome) const;

    int32_t m_State = kStateDefault;
    rt::Value m_Result;
    std::shared_ptr<signals::Signal> m_OnSuccess;
    std::shared_ptr<signals::Signal> m_OnFailure;
    std::shared_ptr<signals::UnitSignal> m_OnCancel;
    std::shared_ptr<signals::Signal> m_OnCompletion;
    OnCompleted m_OnCompleted;
};

} // namespace reel::executor
