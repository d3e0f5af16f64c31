/*
 * Moves a future from pending to one of three final states and tells its listeners. Each
 * completion method first asks acceptsCompletion, then records the outcome, emits that outcome's
 * signal if it was ever requested, and ends in dispatchCompletion, which emits the completion
 * signal before it calls the owner's callback. The state changes before the first emit, so a
 * listener that tries to complete the future again is turned away.
 */
#include "reel/executor/Future.h"

#include "rt/app/Log.h"
#include "signals/Signal.h"
#include "signals/UnitSignal.h"

namespace reel::executor {

namespace {

const char* stateName(int32_t state) {
    switch (state) {
    case Future::kStateFailed:
        return "failed";
    case Future::kStateSucceeded:
        return "succeeded";
    case Future::kStateCancelled:
        return "cancelled";
    // Not reached from acceptsCompletion, which asks for a name only once the state has left
    // kStateDefault.
    default:
        return "pending";
    }
}

} // namespace

std::shared_ptr<Future> Future::create(OnCompleted onCompleted) {
    return std::make_shared<Future>(std::move(onCompleted));
}

Future::Future(OnCompleted onCompleted) : m_OnCompleted(std::move(onCompleted)) {}

Future::~Future() = default;

// ---- signals ----

std::shared_ptr<signals::SignalView> Future::succeeded() {
    // The completion methods skip a signal that is still null, so a future without listeners makes
    // none.
    if (!m_OnSuccess)
        m_OnSuccess = signals::Signal::create();
    return m_OnSuccess;
}

std::shared_ptr<signals::SignalView> Future::failed() {
    if (!m_OnFailure)
        m_OnFailure = signals::Signal::create();
    return m_OnFailure;
}

std::shared_ptr<signals::SignalView> Future::cancelled() {
    if (!m_OnCancel)
        m_OnCancel = signals::UnitSignal::create();
    return m_OnCancel;
}

std::shared_ptr<signals::SignalView> Future::completed() {
    if (!m_OnCompletion)
        m_OnCompletion = signals::Signal::create();
    return m_OnCompletion;
}

std::string Future::toString() const {
    return "[object Future]";
}

// ---- completion ----

void Future::onSuccess(const rt::Value& result) {
    if (!acceptsCompletion("success"))
        return;
    m_Result = result;
    m_State = kStateSucceeded;
    if (m_OnSuccess)
        m_OnSuccess->emit(m_Result);
    dispatchCompletion();
}

void Future::onFailure(const rt::Value& error) {
    if (!acceptsCompletion("failure"))
        return;
    m_Result = error;
    m_State = kStateFailed;
    if (m_OnFailure)
        m_OnFailure->emit(error);
    dispatchCompletion();
}

void Future::onCancel() {
    if (!acceptsCompletion("cancellation"))
        return;
    // m_Result keeps its default value, as a cancellation carries none.
    m_State = kStateCancelled;
    if (m_OnCancel)
        m_OnCancel->emit();
    // A cancelled task does not report to its owner.
    m_OnCompleted = nullptr;
    dispatchCompletion();
}

void Future::dispatchCompletion() {
    // Listeners may drop the last outside reference to this future.
    auto self = sharedAs<Future>();
    if (m_OnCompletion)
        m_OnCompletion->emit(rt::Value(self));
    // Moved to a local, so the callback and what it captures are released when this function
    // returns, even if the future lives on.
    OnCompleted onCompleted = std::move(m_OnCompleted);
    m_OnCompleted = nullptr;
    if (onCompleted)
        onCompleted(self);
}

bool Future::acceptsCompletion(const char* outcome) const {
    if (!isComplete())
        return true;
    // A failure after a success logs "Future: failure ignored, already succeeded".
    rt::Log::warning("executor",
                     std::string("Future: ") + outcome + " ignored, already " + stateName(m_State));
    return false;
}

} // namespace reel::executor
