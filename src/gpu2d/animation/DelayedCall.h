#pragma once

#include "gpu2d/animation/IAnimatable.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {
class Function;
}

namespace gpu2d::animation {

// Calls a function with stored arguments after a delay: once, a number of
// times, or without end (repeat count 0). Completion is announced with
// "removeFromJuggler" before the last call, so a listener may reset the
// object and put it back into a juggler first.
class DelayedCall : public events::EventDispatcher, public IAnimatable {
public:
    using Call = std::shared_ptr<rt::Function>;
    using Arguments = std::vector<rt::Value>;

    DelayedCall(Call call, double delay, Arguments args = {});
    ~DelayedCall() override;

    // The interval is at least 0.0001 s; the repeat count becomes 1.
    DelayedCall& reset(Call call, double delay, Arguments args = {});

    // A long step makes every call that falls into it.
    void advanceTime(double time) override;

    bool isComplete() const;
    double totalTime() const { return mTotalTime; }
    double currentTime() const { return mCurrentTime; }
    int32_t repeatCount() const { return mRepeatCount; }
    void setRepeatCount(int32_t value) { mRepeatCount = value; }

    // ---- the juggler's pool ----
    static std::shared_ptr<DelayedCall> fromPool(Call call, double delay, Arguments args = {});
    // Clears the call, its arguments and every listener.
    static void toPool(std::shared_ptr<DelayedCall> delayedCall);
    static void clearPool();
    static size_t poolSize() { return sPool.size(); }

private:
    double mCurrentTime = 0;
    double mTotalTime = 0;
    Call mCall;
    Arguments mArgs;
    int32_t mRepeatCount = 1;

    static std::vector<std::shared_ptr<DelayedCall>> sPool;
};

} // namespace gpu2d::animation
