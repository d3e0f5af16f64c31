/*
 * Decides whether a player may log in yet, by checking that kPvpBattleTime has passed since the
 * last view time. checkValidLogin stores the callbacks and evaluates the known time or asks for
 * it. While time remains, evaluate reports the wait and starts a timer that asks again; once it
 * has run out, the check is cleared and success is called. All state is static, so a new check
 * replaces the callbacks of the one before.
 */
#include "managers/PvpManager.h"

#include "managers/InitManager.h"
#include "managers/TimeManager.h"
#include "managers/TransactionManager.h"
#include "rt/app/Timer.h"
#include "rt/events/TimerEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace managers {

namespace {

// The time sits at index 1 of the reply; a null reply counts as 0, which checkValidLogin treats as
// unknown.
int32_t replyTime(const rt::ArrayPtr& reply) {
    return reply ? reply->at(1).toInt32() : 0;
}

} // namespace

// ---- start-up step ---------------------------------------------------------------------------

void PvpManager::init() {
    TransactionManager::queue(kGetLastViewTime, TransactionManager::Callback(&PvpManager::onLastViewTime));
}

void PvpManager::registerStep() {
    InitManager::registerFunction(kStepName, &PvpManager::init, &PvpManager::inited, "TransactionManager",
                                  "GlobalDataManager");
}

void PvpManager::onLastViewTime(const rt::ArrayPtr& reply) {
    s_LastViewTime = replyTime(reply);
    m_Inited = true;
}

void PvpManager::reset() {
    m_Inited = false;
    s_LastViewTime = 0;
    s_LoginCallbackSuccess = nullptr;
    s_LoginCallbackWaiting = nullptr;
    if (s_LoginTimer)
        s_LoginTimer->stop();
    s_LoginTimer.reset();
}

// ---- view time and login ---------------------------------------------------------------------

bool PvpManager::needToWaitForLogin(int32_t lastViewTime) {
    // Added as doubles, so a large view time cannot overflow 32 bits.
    const double validFrom = static_cast<double>(lastViewTime) + kPvpBattleTime;
    return rt::num::toInt32(TimeManager::timeUntilSTS(validFrom)) > 0;
}

void PvpManager::checkValidLogin(SuccessCallback success, WaitingCallback waiting) {
    s_LoginCallbackSuccess = std::move(success);
    s_LoginCallbackWaiting = std::move(waiting);
    if (s_LastViewTime != 0)
        evaluate(s_LastViewTime);
    else
        askLastViewTime();
}

// Leaves a running timer alone: it may still ask, but onAskReply drops the answer once the success
// callback is gone.
void PvpManager::clearValidLogin() {
    s_LoginCallbackSuccess = nullptr;
    s_LoginCallbackWaiting = nullptr;
    s_LastViewTime = 0;
}

void PvpManager::askLastViewTime() {
    TransactionManager::queue(kGetLastViewTime, TransactionManager::Callback(&PvpManager::onAskReply));
    TransactionManager::flush();
}

void PvpManager::onAskReply(const rt::ArrayPtr& reply) {
    // A cleared check has nobody left to tell.
    if (!s_LoginCallbackSuccess)
        return;
    // The time is evaluated without being stored in s_LastViewTime.
    evaluate(replyTime(reply));
}

void PvpManager::evaluate(int32_t lastViewTime) {
    const int32_t validFrom = rt::num::toInt32(static_cast<double>(lastViewTime) + kPvpBattleTime);
    const int32_t remaining = std::max(0, rt::num::toInt32(TimeManager::timeUntilSTS(validFrom)));
    if (remaining < 1) {
        // Cleared before the call, so a success that starts a new check keeps it.
        SuccessCallback success = std::move(s_LoginCallbackSuccess);
        clearValidLogin();
        if (success)
            success();
        return;
    }
    if (s_LoginCallbackWaiting) {
        // A copy: the callback may replace the stored one.
        WaitingCallback waiting = s_LoginCallbackWaiting;
        // Passes the moment the wait ends, not the seconds left.
        waiting(validFrom);
    }
    // One pending re-check at a time.
    if (s_LoginTimer)
        s_LoginTimer->stop();
    // In 64 bits: a view time far ahead must not overflow the delay.
    const auto delayMs = std::min<int64_t>(kLoginRecheckMs, static_cast<int64_t>(remaining) * 1000);
    auto timer = rt::Timer::create(static_cast<double>(delayMs), 1);
    // The timer holds its listener, so capturing a shared pointer to it would form a cycle and
    // keep it alive.
    std::weak_ptr<rt::Timer> weakTimer = timer;
    timer->addEventListener(rt::TimerEvent::kTimer, [weakTimer](rt::Event&) {
        if (auto fired = weakTimer.lock())
            fired->removeAllEventListeners();
        askLastViewTime();
    });
    s_LoginTimer = std::move(timer);
    s_LoginTimer->start();
}

} // namespace managers
