/*
 * A Juggler is driven here by a small animated object that counts the calls and seconds it
 * receives. The tests add objects, advance the juggler and then read those counters or ask
 * contains() what is still held. An optional callback lets an object change the juggler from
 * inside the very step that is advancing it.
 */
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using gpu2d::animation::IAnimatable;
using gpu2d::animation::Juggler;

// Counts its time and runs an optional action while being advanced.
class Animated : public gpu2d::events::EventDispatcher, public IAnimatable {
public:
    void advanceTime(double time) override {
        total += time;
        ++calls;
        if (onAdvance)
            onAdvance();
    }
    double total = 0;
    int calls = 0;
    std::function<void()> onAdvance;
};

TEST(Juggler, AdvancesEachObjectOnceInOrder) {
    Juggler juggler;
    auto first = std::make_shared<Animated>();
    juggler.add(first);
    // Neither the repeated add nor the null may add an entry, so the step of 0.5 gives one call,
    // not two.
    juggler.add(first);
    juggler.add(nullptr);
    juggler.advanceTime(0.5);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(juggler.elapsedTime(), 0.5);
}

TEST(Juggler, ObjectsAddedOrRemovedDuringAStepWaitForTheNext) {
    Juggler juggler;
    auto remover = std::make_shared<Animated>();
    auto added = std::make_shared<Animated>();
    auto removed = std::make_shared<Animated>();
    remover->onAdvance = [&] {
        juggler.remove(remover.get());
        juggler.remove(removed.get());
        juggler.add(added);
    };
    // The order of the adds matters: remover runs first and takes removed out before its turn
    // comes, so removed ends with 0 calls.
    juggler.add(remover);
    juggler.add(removed);
    juggler.advanceTime(1);
    EXPECT_EQ(remover->calls, 1);
    EXPECT_EQ(removed->calls, 0);
    EXPECT_EQ(added->calls, 0);
    EXPECT_FALSE(juggler.contains(remover.get()));

    juggler.advanceTime(1);
    EXPECT_EQ(remover->calls, 1);
    EXPECT_EQ(added->calls, 1);
}

TEST(Juggler, RemoveFromJugglerEventTakesTheObjectOut) {
    Juggler juggler;
    auto done = std::make_shared<Animated>();
    juggler.add(done);
    done->dispatchEventWith(gpu2d::events::Event::REMOVE_FROM_JUGGLER);
    EXPECT_FALSE(juggler.contains(done.get()));

    auto purged = std::make_shared<Animated>();
    juggler.add(purged);
    // Purging must also take off the listener that lets the event remove an object.
    juggler.purge();
    juggler.advanceTime(1);
    EXPECT_EQ(purged->calls, 0);
    EXPECT_FALSE(purged->hasEventListener(gpu2d::events::Event::REMOVE_FROM_JUGGLER));
}

} // namespace
