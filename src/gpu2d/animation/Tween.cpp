/*
 * Animates numeric properties of one object by name: animate() queues properties, and
 * advanceTime() turns elapsed time into a ratio, shapes it with the transition function and writes
 * the blended values to the target. Delay, running time and repeat delay share one clock,
 * mCurrentTime, which is negative while the tween waits. Constructors and pooled tweens go through
 * reset(), so a recycled tween starts like a new one once toPool() has dropped its listeners and
 * follow-up. The class registration at the top exposes the same settings to code that assigns them
 * by name.
 */
#include "gpu2d/animation/Tween.h"

#include "gpu2d/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <cmath>

namespace gpu2d::animation {

namespace {

// An empty list reads back as null, and argumentsFromValue() turns null, or whatever else is not
// an array, into an empty list, so the pair round-trips.
rt::Value argumentsToValue(const Tween::Arguments& arguments) {
    if (arguments.empty())
        return rt::Value::null();
    return rt::Value(rt::Array::create(arguments));
}

Tween::Arguments argumentsFromValue(const rt::Value& value) {
    if (auto array = value.as<rt::Array>())
        return array->items();
    return {};
}

// A function of the language used as a transition: called with the ratio.
Transitions::Function transitionFromValue(const rt::Value& value) {
    auto function = value.as<rt::Function>();
    if (!function)
        return {};
    // The lambda captures the function object by shared pointer, so it lives as long as the tween
    // holds this transition.
    return [function](double ratio) { return function->call({rt::Value(ratio)}).toNumber(); };
}

} // namespace

// Settings reachable by name: the juggler's tween shortcut assigns its
// request's keys through these.
RT_DEFINE_CLASS(Tween, "gpu2d.animation", rt::Object, [](rt::ClassBuilder<Tween>& c) {
    c.accessor(
        "transition", [](const Tween& t) { return t.transition(); },
        [](Tween& t, const std::string& value) { t.setTransition(value); });
    // Reading this name yields null even after a function was assigned; the change shows in
    // "transition", which then reads "custom".
    c.accessor(
        "transitionFunc", [](const Tween&) { return rt::Value::null(); },
        [](Tween& t, const rt::Value& value) { t.setTransitionFunc(transitionFromValue(value)); });
    // Goes through setDelay(), so assigning the delay by name also shifts the current time.
    c.accessor("delay", &Tween::delay, &Tween::setDelay);
    c.accessor("repeatCount", &Tween::repeatCount, &Tween::setRepeatCount);
    c.accessor("repeatDelay", &Tween::repeatDelay, &Tween::setRepeatDelay);
    c.accessor("reverse", &Tween::reverse, &Tween::setReverse);
    c.accessor("roundToInt", &Tween::roundToInt, &Tween::setRoundToInt);
    c.accessor(
        "onStart", [](const Tween& t) { return t.onStart(); },
        [](Tween& t, const Callback& value) { t.setOnStart(value); });
    c.accessor(
        "onUpdate", [](const Tween& t) { return t.onUpdate(); },
        [](Tween& t, const Callback& value) { t.setOnUpdate(value); });
    c.accessor(
        "onRepeat", [](const Tween& t) { return t.onRepeat(); },
        [](Tween& t, const Callback& value) { t.setOnRepeat(value); });
    c.accessor(
        "onComplete", [](const Tween& t) { return t.onComplete(); },
        [](Tween& t, const Callback& value) { t.setOnComplete(value); });
    c.accessor(
        "onStartArgs", [](const Tween& t) { return argumentsToValue(t.onStartArgs()); },
        [](Tween& t, const rt::Value& value) { t.setOnStartArgs(argumentsFromValue(value)); });
    c.accessor(
        "onUpdateArgs", [](const Tween& t) { return argumentsToValue(t.onUpdateArgs()); },
        [](Tween& t, const rt::Value& value) { t.setOnUpdateArgs(argumentsFromValue(value)); });
    c.accessor(
        "onRepeatArgs", [](const Tween& t) { return argumentsToValue(t.onRepeatArgs()); },
        [](Tween& t, const rt::Value& value) { t.setOnRepeatArgs(argumentsFromValue(value)); });
    c.accessor(
        "onCompleteArgs", [](const Tween& t) { return argumentsToValue(t.onCompleteArgs()); },
        [](Tween& t, const rt::Value& value) { t.setOnCompleteArgs(argumentsFromValue(value)); });
    c.accessor("nextTween", &Tween::nextTween, &Tween::setNextTween);
    // From here on no setter is registered: these describe the running state and change through
    // reset(), setDelay() and advanceTime().
    c.accessor("isComplete", &Tween::isComplete);
    c.accessor("target",
               [](const Tween& t) { return t.target() ? rt::Value(t.target()) : rt::Value::null(); });
    c.accessor("totalTime", &Tween::totalTime);
    c.accessor("currentTime", &Tween::currentTime);
    c.accessor("progress", &Tween::progress);
})

std::vector<std::shared_ptr<Tween>> Tween::sTweenPool;

Tween::Tween(rt::ObjectPtr target, double time, std::string_view transition) {
    reset(std::move(target), time, transition);
}

Tween::Tween(rt::ObjectPtr target, double time, Transitions::Function transition) {
    reset(std::move(target), time, std::move(transition));
}

Tween::~Tween() = default;

// ---- set-up ---------------------------------------------------------------------------------

void Tween::clearLists() {
    // The four lists are parallel: index i means the same property in each. They must grow and
    // shrink together.
    mProperties.clear();
    mStartValues.clear();
    mEndValues.clear();
    mFields.clear();
}

Tween& Tween::reset(rt::ObjectPtr target, double time, std::string_view transition) {
    mTarget = std::move(target);
    mCurrentTime = 0;
    // The lower bound keeps the ratio's division away from zero: a time of 0, a negative time and
    // NaN all become 0.0001.
    mTotalTime = std::max(0.0001, time);
    mProgress = 0;
    mDelay = 0;
    mRepeatDelay = 0;
    mOnStart = mOnUpdate = mOnRepeat = mOnComplete = nullptr;
    mOnStartArgs.clear();
    mOnUpdateArgs.clear();
    mOnRepeatArgs.clear();
    mOnCompleteArgs.clear();
    mRoundToInt = false;
    mReverse = false;
    mRepeatCount = 1;
    // -1 means not started. The first pass beyond time 0 raises it to 0 and fires onStart.
    mCurrentCycle = -1;
    setTransition(transition);
    clearLists();
    return *this;
}

Tween& Tween::reset(rt::ObjectPtr target, double time, Transitions::Function transition) {
    // Checked before anything is touched, so a refused call leaves the tween as it was.
    if (!transition)
        throw rt::ArgumentError("Transition must be either a string or a function");
    // The name overload does the whole reset with a placeholder transition, which the next call
    // replaces together with its name.
    reset(std::move(target), time, Transitions::LINEAR);
    setTransitionFunc(std::move(transition));
    return *this;
}

void Tween::animate(std::string_view property, double endValue) {
    if (!mTarget)
        return;
    // A property added twice gets two entries: both are written at each update, the later one
    // last, while getEndValue() reports the first.
    mProperties.emplace_back(property);
    // NaN marks a start value that has not been read yet; advanceTime() tests for it.
    mStartValues.push_back(rt::num::kNaN);
    mEndValues.push_back(endValue);
    mFields.push_back(nullptr);
}

void Tween::scaleTo(double factor) {
    animate("scaleX", factor);
    animate("scaleY", factor);
}

void Tween::moveTo(double x, double y) {
    animate("x", x);
    animate("y", y);
}

void Tween::fadeTo(double alpha) {
    animate("alpha", alpha);
}

// ---- time ---------------------------------------------------------------------------------

double Tween::readStartValue(size_t index) {
    // A declared field is looked up once and remembered in mFields, which spares writeValue() the
    // search by name. Without class info or a matching field the value comes from the object's own
    // get().
    const rt::ClassInfo* info = mTarget->classInfo();
    const rt::FieldInfo* field = info ? info->findField(mProperties[index]) : nullptr;
    mFields[index] = field;
    const rt::Value value = field ? field->get(*mTarget) : mTarget->get(mProperties[index]);
    // Something that is not a number counts as 0, so the tween then runs from 0 to its end value.
    return value.isNumber() ? value.toNumber() : 0.0;
}

void Tween::writeValue(size_t index, double value) {
    const rt::FieldInfo* field = mFields[index];
    // A declared field without a setter takes the same route by name as a dynamic member.
    if (field && field->set)
        field->set(*mTarget, rt::Value(value));
    else
        mTarget->set(mProperties[index], rt::Value(value));
}

// Example: a length of 1, 0.8 already run, three runs left, a repeat delay of 0.5 and a step of 1.
// The first pass uses 0.2, finishes the run, sets the clock to -0.5 and carries 0.8 over; the
// second pass takes the clock to 0.3.
void Tween::advanceTime(double time) {
    // One pass per run that the step reaches, the time beyond a run carried
    // into the next. A loop rather than a call per run: a 0.0001 s tween that
    // repeats without delay makes 100,000 runs in a 10 s step.
    for (;;) {
        // A tween of length 0 that has not started yet still runs once.
        if (time == 0 || (mRepeatCount == 1 && mCurrentTime == mTotalTime && mCurrentCycle >= 0))
            return;

        const double previousTime = mCurrentTime;
        // A pending delay is included because the clock is negative then: at -0.5 with a length of
        // 1 the rest is 1.5.
        const double restTime = mTotalTime - mCurrentTime;
        const double carryOverTime = time > restTime ? time - restTime : 0.0;

        mCurrentTime += time;
        if (mCurrentTime <= 0)
            return; // a delay or repeat delay is still running
        // The excess is already held in carryOverTime, so clamping loses no time and makes a
        // finished run end on a ratio of exactly 1.
        if (mCurrentTime > mTotalTime)
            mCurrentTime = mTotalTime;

        // Runs before start values are read, so onStart can still move the target and the tween
        // begins from there.
        if (mCurrentCycle < 0 && previousTime <= 0) {
            ++mCurrentCycle;
            invoke(mOnStart, mOnStartArgs);
        }

        const double ratio = mTotalTime > 0 ? mCurrentTime / mTotalTime : 1.0;
        // Cycles count from 0, so odd ones run backwards: a quarter into cycle 1 the transition is
        // asked for 0.75, which retraces the curve of the forward run.
        const bool reversed = mReverse && mCurrentCycle % 2 == 1;
        mProgress = reversed ? mTransitionFunc(1.0 - ratio) : mTransitionFunc(ratio);

        // Size and target are tested before each property, so a setter that empties this tween
        // ends the loop before a null target is used.
        for (size_t i = 0; i < mProperties.size() && mTarget; ++i) {
            // The start value is read once and kept across repeats, so each run begins from the
            // same place and not from where the last one ended.
            if (std::isnan(mStartValues[i]))
                mStartValues[i] = readStartValue(i);
            const double startValue = mStartValues[i];
            double currentValue = startValue + mProgress * (mEndValues[i] - startValue);
            // From 10 to 20 at progress 0.25 gives 12.5 and is written as 13; -2.5 becomes -2,
            // where std::round would give -3.
            if (mRoundToInt)
                currentValue = std::floor(currentValue + 0.5); // halves toward positive infinity
            writeValue(i, currentValue);
        }

        // Called once all properties are written, so the callback sees the target in its complete
        // new state.
        invoke(mOnUpdate, mOnUpdateArgs);

        if ((previousTime < mTotalTime || mTotalTime <= 0) && mCurrentTime >= mTotalTime) {
            // mRepeatCount counts the runs left, the current one included: 3 goes to 2, then 1,
            // and the run at 1 completes. 0 is never lowered and so repeats forever.
            if (mRepeatCount == 0 || mRepeatCount > 1) {
                // A negative clock makes the next passes wait out the repeat delay. Clock, cycle
                // and count are all set before onRepeat, which therefore sees the coming run.
                mCurrentTime = -mRepeatDelay;
                ++mCurrentCycle;
                if (mRepeatCount > 1)
                    --mRepeatCount;
                invoke(mOnRepeat, mOnRepeatArgs);
            } else {
                // Listeners (the juggler's pool among them) may reset the tween
                // before the completion callback runs.
                const Callback onComplete = mOnComplete;
                const Arguments onCompleteArgs = mOnCompleteArgs;
                // A listener may drop the last reference to this tween while it is still
                // executing. lock() gives null for a tween that no shared pointer owns, where
                // shared_from_this() would throw.
                std::shared_ptr<const rt::Object> keepAlive = weak_from_this().lock();
                dispatchEventWith(events::Event::REMOVE_FROM_JUGGLER);
                invoke(onComplete, onCompleteArgs);
            }
        }

        // An infinite, NaN or huge step, or a negative repeat delay, leaves a
        // carry-over that no longer shrinks; it is dropped rather than looped
        // on forever.
        if (carryOverTime == 0 || !(carryOverTime < time))
            return;
        // After a final run the test at the top of the next pass returns, so time beyond
        // completion is dropped unless a listener has reset the tween.
        time = carryOverTime;
    }
}

void Tween::invoke(const Callback& callback, const Arguments& arguments) {
    if (callback)
        callback->call(arguments);
}

Tween::Callback Tween::makeCallback(std::function<void()> call) {
    // An empty callable becomes a null callback, which invoke() skips. Otherwise the wrapper
    // ignores whatever arguments it is called with.
    if (!call)
        return nullptr;
    return rt::Function::create(
        [call = std::move(call)](const std::vector<rt::Value>&) {
            call();
            return rt::Value();
        },
        0);
}

// ---- properties -----------------------------------------------------------------------------

double Tween::getEndValue(std::string_view property) const {
    for (size_t i = 0; i < mProperties.size(); ++i)
        if (mProperties[i] == property)
            return mEndValues[i];
    throw rt::ArgumentError("The property '" + std::string(property) + "' is not animated");
}

bool Tween::isComplete() const {
    // Relies on advanceTime() counting mRepeatCount down to 1; a tween that repeats without end
    // never reports completion.
    return mCurrentTime >= mTotalTime && mRepeatCount == 1;
}

void Tween::setTransition(std::string_view value) {
    mTransitionName = value;
    Transitions::Function function = Transitions::getTransition(value);
    // An unknown name keeps the function in force, so the tween still runs.
    if (!function)
        throw rt::ArgumentError("Invalid transiton: " + std::string(value));
    mTransitionFunc = std::move(function);
}

void Tween::setTransitionFunc(Transitions::Function value) {
    mTransitionName = "custom";
    mTransitionFunc = std::move(value);
}

void Tween::setDelay(double value) {
    // Takes the old delay out before putting the new one in: after reset a delay of 2 sets the
    // clock to -2, and changing it to 0.5 gives -2 + 2 - 0.5 = -0.5.
    mCurrentTime = mCurrentTime + mDelay - value;
    mDelay = value;
}

// ---- pool -----------------------------------------------------------------------------------

std::shared_ptr<Tween> Tween::fromPool(rt::ObjectPtr target, double time, std::string_view transition) {
    if (sTweenPool.empty())
        return std::make_shared<Tween>(std::move(target), time, transition);
    std::shared_ptr<Tween> tween = std::move(sTweenPool.back());
    sTweenPool.pop_back();
    // Restores timing, repeats, rounding and property lists. It touches neither listeners nor the
    // follow-up tween, so toPool() has to clear those.
    tween->reset(std::move(target), time, transition);
    return tween;
}

// The tween must not be null and must not be in the pool already, or two later users would be
// handed the same object. Its property lists stay filled until the next reset().
void Tween::toPool(std::shared_ptr<Tween> tween) {
    tween->mOnStart = tween->mOnUpdate = tween->mOnRepeat = tween->mOnComplete = nullptr;
    tween->mOnStartArgs.clear();
    tween->mOnUpdateArgs.clear();
    tween->mOnRepeatArgs.clear();
    tween->mOnCompleteArgs.clear();
    // Released here so that an idle pooled tween does not keep its old target alive.
    tween->mTarget = nullptr;
    tween->mTransitionFunc = nullptr;
    tween->mNextTween = nullptr;
    tween->removeEventListeners();
    sTweenPool.push_back(std::move(tween));
}

void Tween::clearPool() {
    sTweenPool.clear();
}

} // namespace gpu2d::animation
