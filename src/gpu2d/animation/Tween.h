#pragma once

#include "gpu2d/animation/IAnimatable.h"
#include "gpu2d/animation/Transitions.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {
class Function;
}

namespace gpu2d::animation {

// Moves numeric properties of an object, found by name through the class
// registry (or its dynamic members), from their values at the start to end
// values over a time, shaped by a transition. It supports a delay, repeats
// (also back and forth), rounding, callbacks at start, update, repeat and
// completion, and a follow-up tween that the juggler adds on completion.
// It moves only while a juggler advances it, and announces completion with
// "removeFromJuggler".
//
// The target is held strongly, as the juggler holds the tween: an owner whose
// juggler animates the owner itself breaks that cycle by purging the juggler.
class Tween : public events::EventDispatcher, public IAnimatable {
    RT_DECLARE_CLASS(Tween)

public:
    // Called with a null receiver and the elements of its argument list.
    using Callback = std::shared_ptr<rt::Function>;
    using Arguments = std::vector<rt::Value>;

    Tween(rt::ObjectPtr target, double time, std::string_view transition = Transitions::LINEAR);
    Tween(rt::ObjectPtr target, double time, Transitions::Function transition);
    ~Tween() override;

    // Back to waiting with new values; the follow-up tween is kept. An empty
    // transition function throws rt::ArgumentError.
    Tween& reset(rt::ObjectPtr target, double time, std::string_view transition = Transitions::LINEAR);
    Tween& reset(rt::ObjectPtr target, double time, Transitions::Function transition);

    // Appends a property (by name) and its end value; the start value is read
    // at the first update after the delay. Nothing without a target.
    void animate(std::string_view property, double endValue);
    void scaleTo(double factor);
    void moveTo(double x, double y);
    void fadeTo(double alpha);

    void advanceTime(double time) override;

    // Throws rt::ArgumentError "The property '<name>' is not animated".
    double getEndValue(std::string_view property) const;

    bool isComplete() const;
    const rt::ObjectPtr& target() const { return mTarget; }
    double totalTime() const { return mTotalTime; }
    double currentTime() const { return mCurrentTime; }
    double progress() const { return mProgress; }

    const std::string& transition() const { return mTransitionName; }
    // Stores the name first; an unknown name then throws rt::ArgumentError
    // "Invalid transiton: <name>" and keeps the function in force.
    void setTransition(std::string_view value);
    const Transitions::Function& transitionFunc() const { return mTransitionFunc; }
    // The name becomes "custom".
    void setTransitionFunc(Transitions::Function value);
    double delay() const { return mDelay; }
    // Moves the current time by the change, so a delay set after reset holds it back.
    void setDelay(double value);
    // 0 repeats without end.
    int32_t repeatCount() const { return mRepeatCount; }
    void setRepeatCount(int32_t value) { mRepeatCount = value; }
    double repeatDelay() const { return mRepeatDelay; }
    void setRepeatDelay(double value) { mRepeatDelay = value; }
    bool reverse() const { return mReverse; }
    void setReverse(bool value) { mReverse = value; }
    bool roundToInt() const { return mRoundToInt; }
    void setRoundToInt(bool value) { mRoundToInt = value; }
    const std::shared_ptr<Tween>& nextTween() const { return mNextTween; }
    void setNextTween(std::shared_ptr<Tween> value) { mNextTween = std::move(value); }

    const Callback& onStart() const { return mOnStart; }
    const Callback& onUpdate() const { return mOnUpdate; }
    const Callback& onRepeat() const { return mOnRepeat; }
    const Callback& onComplete() const { return mOnComplete; }
    void setOnStart(Callback value) { mOnStart = std::move(value); }
    void setOnUpdate(Callback value) { mOnUpdate = std::move(value); }
    void setOnRepeat(Callback value) { mOnRepeat = std::move(value); }
    void setOnComplete(Callback value) { mOnComplete = std::move(value); }
    // Plain C++ callables, for callbacks without arguments.
    template <typename F>
    requires std::is_invocable_v<F&>
    void setOnStart(F&& call) { mOnStart = makeCallback(std::forward<F>(call)); }
    template <typename F>
    requires std::is_invocable_v<F&>
    void setOnUpdate(F&& call) { mOnUpdate = makeCallback(std::forward<F>(call)); }
    template <typename F>
    requires std::is_invocable_v<F&>
    void setOnRepeat(F&& call) { mOnRepeat = makeCallback(std::forward<F>(call)); }
    template <typename F>
    requires std::is_invocable_v<F&>
    void setOnComplete(F&& call) { mOnComplete = makeCallback(std::forward<F>(call)); }
    const Arguments& onStartArgs() const { return mOnStartArgs; }
    const Arguments& onUpdateArgs() const { return mOnUpdateArgs; }
    const Arguments& onRepeatArgs() const { return mOnRepeatArgs; }
    const Arguments& onCompleteArgs() const { return mOnCompleteArgs; }
    void setOnStartArgs(Arguments value) { mOnStartArgs = std::move(value); }
    void setOnUpdateArgs(Arguments value) { mOnUpdateArgs = std::move(value); }
    void setOnRepeatArgs(Arguments value) { mOnRepeatArgs = std::move(value); }
    void setOnCompleteArgs(Arguments value) { mOnCompleteArgs = std::move(value); }

    // Wraps a callable as a function of no declared parameters.
    static Callback makeCallback(std::function<void()> call);

    // ---- the juggler's pool ----
    static std::shared_ptr<Tween> fromPool(rt::ObjectPtr target, double time,
                                           std::string_view transition = Transitions::LINEAR);
    // Clears callbacks, arguments, target, transition function, the follow-up
    // tween (a recycled tween must not bring back a follow-up of its earlier
    // use) and every listener.
    static void toPool(std::shared_ptr<Tween> tween);
    // Empties the pool (tests).
    static void clearPool();
    static size_t poolSize() { return sTweenPool.size(); }

private:
    void clearLists();
    double readStartValue(size_t index);
    void writeValue(size_t index, double value);
    static void invoke(const Callback& callback, const Arguments& arguments);

    rt::ObjectPtr mTarget;
    Transitions::Function mTransitionFunc;
    std::string mTransitionName;
    std::vector<std::string> mProperties;
    std::vector<double> mStartValues;
    std::vector<double> mEndValues;
    // The target's declared field per property, found at the first read
    // (null: a dynamic member).
    std::vector<const rt::FieldInfo*> mFields;
    Callback mOnStart;
    Callback mOnUpdate;
    Callback mOnRepeat;
    Callback mOnComplete;
    Arguments mOnStartArgs;
    Arguments mOnUpdateArgs;
    Arguments mOnRepeatArgs;
    Arguments mOnCompleteArgs;
    double mTotalTime = 0;
    double mCurrentTime = 0;
    double mProgress = 0;
    double mDelay = 0;
    bool mRoundToInt = false;
    std::shared_ptr<Tween> mNextTween;
    int32_t mRepeatCount = 1;
    double mRepeatDelay = 0;
    bool mReverse = false;
    int32_t mCurrentCycle = -1;

    static std::vector<std::shared_ptr<Tween>> sTweenPool;
};

} // namespace gpu2d::animation
