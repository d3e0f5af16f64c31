#include "gpu2d/animation/DelayedCall.h"

#include "gpu2d/events/Event.h"
#include "rt/lang/Object.h"

#include <algorithm>

namespace gpu2d::animation {

std::vector<std::shared_ptr<DelayedCall>> DelayedCall::sPool;

DelayedCall::DelayedCall(Call call, double delay, Arguments args) {
    reset(std::move(call), delay, std::move(args));
}

DelayedCall::~DelayedCall() = default;

DelayedCall& DelayedCall::reset(Call call, double delay, Arguments args) {
    mCurrentTime = 0;
    mTotalTime = std::max(delay, 0.0001);
    mCall = std::move(call);
    mArgs = std::move(args);
    mRepeatCount = 1;
    return *this;
}

void DelayedCall::advanceTime(double time) {
    // One pass per interval that falls into the step. A loop rather than a
    // call per interval: a 0.0001 s interval makes 100,000 calls in a 10 s step.
    for (;;) {
        const double previousTime = mCurrentTime;
        mCurrentTime = std::min(mTotalTime, mCurrentTime + time);
        if (!(previousTime < mTotalTime && mCurrentTime >= mTotalTime))
            return;

        if (mRepeatCount == 0 || mRepeatCount > 1) {
            if (mCall)
                mCall->call(mArgs);
            if (mRepeatCount > 0)
                --mRepeatCount;
            mCurrentTime = 0;
            const double restTime = (previousTime + time) - mTotalTime;
            // An infinite, NaN or huge step leaves a rest that no longer
            // shrinks; it is dropped rather than looped on forever.
            if (!(restTime < time))
                return;
            time = restTime;
        } else {
            // Kept aside: a listener of the event may reset this object.
            const Call call = mCall;
            const Arguments args = mArgs;
            std::shared_ptr<const rt::Object> keepAlive = weak_from_this().lock();
            dispatchEventWith(events::Event::REMOVE_FROM_JUGGLER);
            if (call)
                call->call(args);
            return;
        }
    }
}

bool DelayedCall::isComplete() const {
    return mRepeatCount == 1 && mCurrentTime >= mTotalTime;
}

std::shared_ptr<DelayedCall> DelayedCall::fromPool(Call call, double delay, Arguments args) {
    if (sPool.empty())
        return std::make_shared<DelayedCall>(std::move(call), delay, std::move(args));
    std::shared_ptr<DelayedCall> delayedCall = std::move(sPool.back());
    sPool.pop_back();
    delayedCall->reset(std::move(call), delay, std::move(args));
    return delayedCall;
}

void DelayedCall::toPool(std::shared_ptr<DelayedCall> delayedCall) {
    delayedCall->mCall = nullptr;
    delayedCall->mArgs.clear();
    delayedCall->removeEventListeners();
    sPool.push_back(std::move(delayedCall));
}

void DelayedCall::clearPool() {
    sPool.clear();
}

} // namespace gpu2d::animation
