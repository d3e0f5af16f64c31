#pragma once

#include "gpu2d/animation/IAnimatable.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {
class Function;
class Object;
} // namespace rt

namespace gpu2d::events {
class Event;
}

namespace gpu2d::animation {

class DelayedCall;
class Tween;

// Advances a set of animated objects by the time that passed, in the order
// they were added. Objects leave explicitly (remove) or by dispatching
// "removeFromJuggler" when they are event dispatchers. Removal only empties
// a slot; advanceTime closes the gaps, so objects may add and remove
// themselves and others while being advanced.
class Juggler : public IAnimatable {
public:
    Juggler();
    ~Juggler() override;

    // Ignores null and objects already present.
    void add(const std::shared_ptr<IAnimatable>& object);
    bool contains(const IAnimatable* object) const;
    void remove(const IAnimatable* object);
    // Empties every slot; the list is compacted by the next advanceTime.
    void purge();
    // Removes every tween of the target (pooled ones are not returned to the pool).
    void removeTweens(const rt::Object* target);
    bool containsTweens(const rt::Object* target) const;

    // ---- pooled shortcuts ----
    // A pooled delayed call of call after delay seconds; null (and nothing
    // added) for a null call. It returns to the pool when complete.
    std::shared_ptr<DelayedCall> delayCall(std::shared_ptr<rt::Function> call, double delay,
                                           std::vector<rt::Value> args = {});
    // The same every interval seconds, repeatCount times (0: without end).
    std::shared_ptr<DelayedCall> repeatCall(std::shared_ptr<rt::Function> call, double interval,
                                            int32_t repeatCount = 0, std::vector<rt::Value> args = {});
    template <typename F>
    requires std::is_invocable_v<F&> std::shared_ptr<DelayedCall> delayCall(F&& call, double delay) {
        return delayCall(wrap(std::forward<F>(call)), delay);
    }
    template <typename F>
    requires std::is_invocable_v<F&> std::shared_ptr<DelayedCall> repeatCall(F&& call, double interval,
                                                                             int32_t repeatCount = 0) {
        return repeatCall(wrap(std::forward<F>(call)), interval, repeatCount);
    }

    // Property names and values of a tween request, applied in order.
    using TweenProperties = std::vector<std::pair<std::string, rt::Value>>;
    // A pooled tween of target over time (linear). Each name is a setting of
    // the tween ("delay", "transition", "onComplete", ...) or else a property
    // of the target to animate toward the value; any other name throws
    // rt::ArgumentError "Invalid property: <name>" (the tween is then not added).
    std::shared_ptr<Tween> tween(std::shared_ptr<rt::Object> target, double time,
                                 const TweenProperties& properties);
    // The request as an object's dynamic members, in insertion order.
    std::shared_ptr<Tween> tween(std::shared_ptr<rt::Object> target, double time,
                                 const rt::Object& properties);

    // Objects added during the walk are first advanced in the next call.
    void advanceTime(double time) override;
    double elapsedTime() const { return mElapsedTime; }

protected:
    const std::vector<std::shared_ptr<IAnimatable>>& objects() const { return mObjects; }

private:
    void onRemove(events::Event& event);
    void onPooledTweenComplete(events::Event& event);
    void onPooledDelayedCallComplete(events::Event& event);
    void unregister(IAnimatable* object);
    std::shared_ptr<DelayedCall> addPooledDelayedCall(std::shared_ptr<DelayedCall> delayedCall);
    static std::shared_ptr<rt::Function> wrap(std::function<void()> call);

    // Empty entries are removed objects awaiting compaction.
    std::vector<std::shared_ptr<IAnimatable>> mObjects;
    double mElapsedTime = 0;
};

} // namespace gpu2d::animation
