/*
 * Drives animated objects forward and lets them come and go meanwhile. add appends an object and,
 * if it is an event dispatcher, listens for its removal event; onRemove answers by emptying the
 * slot and adding a finished tween's follow-up. The pooled shortcuts attach one more listener
 * ahead of that one, which gives the object back to its pool. mObjects is the shared state: slots
 * are emptied rather than erased, since a walk may be in progress, and advanceTime closes the
 * gaps.
 */
#include "gpu2d/animation/Juggler.h"

#include "gpu2d/animation/DelayedCall.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <algorithm>

namespace gpu2d::animation {

Juggler::Juggler() = default;

Juggler::~Juggler() {
    // An object can outlive the juggler, so the onRemove binding to this is taken off each one
    // still held.
    for (const std::shared_ptr<IAnimatable>& object : mObjects)
        if (object)
            unregister(object.get());
}

void Juggler::add(const std::shared_ptr<IAnimatable>& object) {
    if (!object || contains(object.get()))
        return;
    mObjects.push_back(object);
    if (auto* dispatcher = dynamic_cast<events::EventDispatcher*>(object.get()))
        dispatcher->addEventListener(events::Event::REMOVE_FROM_JUGGLER, rt::bind(this, &Juggler::onRemove));
}

bool Juggler::contains(const IAnimatable* object) const {
    // Emptied slots hold null, so a null argument would match one of them.
    if (!object)
        return false;
    return std::any_of(mObjects.begin(), mObjects.end(),
                       [object](const std::shared_ptr<IAnimatable>& each) { return each.get() == object; });
}

void Juggler::remove(const IAnimatable* object) {
    if (!object)
        return;
    // Done before the reset below, which may destroy the object if the list was its last owner.
    unregister(const_cast<IAnimatable*>(object));
    for (std::shared_ptr<IAnimatable>& each : mObjects) {
        if (each.get() == object) {
            // Erasing would shift later objects down under a running advanceTime and make it skip
            // one.
            each.reset();
            break;
        }
    }
}

void Juggler::purge() {
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if (*it)
            unregister(it->get());
        it->reset();
    }
}

void Juggler::unregister(IAnimatable* object) {
    // Removal relies on this fresh bind comparing equal to the one made in add.
    if (auto* dispatcher = dynamic_cast<events::EventDispatcher*>(object))
        dispatcher->removeEventListener(events::Event::REMOVE_FROM_JUGGLER,
                                        rt::bind(this, &Juggler::onRemove));
}

void Juggler::advanceTime(double time) {
    const size_t numObjects = mObjects.size();
    mElapsedTime += time;
    if (numObjects == 0)
        return;

    // currentIndex is the slot to write and i the slot to read; as empty slots are skipped,
    // currentIndex stays at or below i.
    size_t currentIndex = 0;
    size_t i = 0;
    for (; i < numObjects; ++i) {
        if (!mObjects[i])
            continue;
        if (currentIndex != i) {
            // Moved before the call, so that a remove made from inside it empties the slot the
            // object will keep.
            mObjects[currentIndex] = std::move(mObjects[i]);
            mObjects[i].reset();
        }
        // Held for the call: the object may remove itself.
        std::shared_ptr<IAnimatable> object = mObjects[currentIndex];
        object->advanceTime(time);
        // Counted even if the object just removed itself. With A, B, C and A leaving in its own
        // call, slot 0 stays empty until the next walk, which shifts B and C down and shrinks the
        // list to 2.
        ++currentIndex;
    }

    if (currentIndex != i) {
        // Objects added during the walk follow the survivors in order.
        const size_t length = mObjects.size();
        // With 4 slots, one of them empty, and one object added, currentIndex is 3: slot 4 moves
        // to slot 3 and the size becomes 4.
        for (size_t k = numObjects; k < length; ++k)
            mObjects[currentIndex++] = std::move(mObjects[k]);
        mObjects.resize(currentIndex);
    }
}

void Juggler::onRemove(events::Event& event) {
    auto* target = dynamic_cast<IAnimatable*>(event.target());
    if (!target)
        return;
    remove(target);
    // A tween that leaves before it is complete does not start its follow-up; add ignores a null
    // one.
    if (auto* tween = dynamic_cast<Tween*>(target); tween && tween->isComplete())
        add(tween->nextTween());
}

// ---- tweens of a target -------------------------------------------------------------------

void Juggler::removeTweens(const rt::Object* target) {
    if (!target)
        return;
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        auto* tween = dynamic_cast<Tween*>(it->get());
        if (tween && tween->target().get() == target) {
            unregister(tween);
            it->reset();
        }
    }
}

bool Juggler::containsTweens(const rt::Object* target) const {
    if (!target)
        return false;
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        auto* tween = dynamic_cast<Tween*>(it->get());
        if (tween && tween->target().get() == target)
            return true;
    }
    return false;
}

// ---- pooled shortcuts ---------------------------------------------------------------------

std::shared_ptr<rt::Function> Juggler::wrap(std::function<void()> call) {
    return Tween::makeCallback(std::move(call));
}

std::shared_ptr<DelayedCall> Juggler::delayCall(std::shared_ptr<rt::Function> call, double delay,
                                                std::vector<rt::Value> args) {
    if (!call)
        return nullptr;
    return addPooledDelayedCall(DelayedCall::fromPool(std::move(call), delay, std::move(args)));
}

std::shared_ptr<DelayedCall> Juggler::repeatCall(std::shared_ptr<rt::Function> call, double interval,
                                                 int32_t repeatCount, std::vector<rt::Value> args) {
    if (!call)
        return nullptr;
    std::shared_ptr<DelayedCall> delayedCall =
        DelayedCall::fromPool(std::move(call), interval, std::move(args));
    // Set after fromPool, which leaves the count at 1. A count of 3 makes two repeating calls and
    // a last one that dispatches the removal event; 0 gets no such event, so the call stays until
    // it is removed.
    delayedCall->setRepeatCount(repeatCount);
    return addPooledDelayedCall(std::move(delayedCall));
}

std::shared_ptr<DelayedCall> Juggler::addPooledDelayedCall(std::shared_ptr<DelayedCall> delayedCall) {
    // Before add registers onRemove: the pool takes the object back first.
    delayedCall->addEventListener(events::Event::REMOVE_FROM_JUGGLER,
                                  rt::bind(this, &Juggler::onPooledDelayedCallComplete));
    add(delayedCall);
    // After completion the pool may hand this same object to another caller, so the returned
    // pointer should not be used past that point.
    return delayedCall;
}

std::shared_ptr<Tween> Juggler::tween(std::shared_ptr<rt::Object> target, double time,
                                      const TweenProperties& properties) {
    std::shared_ptr<Tween> tween = Tween::fromPool(target, time);
    const rt::ClassInfo& tweenClass = Tween::staticClassInfo();
    for (const auto& [name, value] : properties) {
        // Tween settings win over target properties of the same name. A non-numeric value for a
        // target property animates toward 0.
        if (tweenClass.findField(name))
            tween->set(name, value);
        else if (target && target->hasOwnProperty(name))
            tween->animate(name, value.isNumber() ? value.toNumber() : 0.0);
        else
            throw rt::ArgumentError("Invalid property: " + name);
    }
    tween->addEventListener(events::Event::REMOVE_FROM_JUGGLER,
                            rt::bind(this, &Juggler::onPooledTweenComplete));
    add(tween);
    return tween;
}

std::shared_ptr<Tween> Juggler::tween(std::shared_ptr<rt::Object> target, double time,
                                      const rt::Object& properties) {
    TweenProperties list(properties.dynamicMembers().begin(), properties.dynamicMembers().end());
    return tween(std::move(target), time, list);
}

void Juggler::onPooledTweenComplete(events::Event& event) {
    auto* tween = dynamic_cast<Tween*>(event.target());
    if (!tween)
        return;
    std::shared_ptr<Tween> owned = tween->sharedAs<Tween>();
    // The pool drops the follow-up, so it is added here (onRemove then finds none).
    std::shared_ptr<Tween> next = tween->isComplete() ? tween->nextTween() : nullptr;
    Tween::toPool(std::move(owned));
    add(next);
}

void Juggler::onPooledDelayedCallComplete(events::Event& event) {
    auto* delayedCall = dynamic_cast<DelayedCall*>(event.target());
    if (!delayedCall)
        return;
    // toPool clears the function and arguments while the event is still being dispatched;
    // DelayedCall::advanceTime copied both beforehand, so the last call still takes place.
    DelayedCall::toPool(delayedCall->sharedAs<DelayedCall>());
}

} // namespace gpu2d::animation
