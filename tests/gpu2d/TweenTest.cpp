/*
 * Steps tweens by hand with fixed time steps and checks the animated property, the callback counts
 * and the errors after each stage. A fixture supplies one sprite as the target and afterwards
 * restores the shared state the tests touch, the tween pool and the table of transitions. Tweens
 * are advanced directly at first, later through a Juggler, which adds pooling, follow-up tweens
 * and removal by target. Properties and callbacks are set before the first step, since a start
 * value is read when the tween starts.
 */
#include "gpu2d/animation/Tween.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Transitions.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/errors/AbstractClassError.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace gpu2d::test {
namespace {

using animation::Juggler;
using animation::Transitions;
using animation::Tween;

// Counts the callbacks of a tween.
struct Calls {
    int start = 0;
    int update = 0;
    int repeat = 0;
    int complete = 0;

    // The callbacks hold the address of this object, so it must stay alive and in place for as
    // long as the tween is advanced.
    void watch(Tween& tween) {
        tween.setOnStart([this] { ++start; });
        tween.setOnUpdate([this] { ++update; });
        tween.setOnRepeat([this] { ++repeat; });
        tween.setOnComplete([this] { ++complete; });
    }
};

class TweenTest : public ::testing::Test {
protected:
    // Runs after failed tests too. A tween left in the pool would upset the exact pool size one
    // test expects, and a replaced transition would bend the curves of later tests.
    ~TweenTest() override {
        Tween::clearPool();
        Transitions::reset();
    }
    std::shared_ptr<display::Sprite> target = std::make_shared<display::Sprite>();
};

TEST_F(TweenTest, MovesLinearlyAndCompletesOnTheLastStep) {
    auto tween = std::make_shared<Tween>(target, 1.0);
    tween->animate("x", 100);
    Calls calls;
    calls.watch(*tween);

    // Each step is a quarter of the one-second run, and 0.25 is exact in binary, so the fourth
    // step lands on the end without rounding.
    const double expected[] = {25, 50, 75, 100};
    for (double x : expected) {
        tween->advanceTime(0.25);
        EXPECT_DOUBLE_EQ(target->x(), x);
    }
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(calls.complete, 1);

    tween->advanceTime(0.25);
    EXPECT_EQ(target->x(), 100);
    EXPECT_EQ(calls.update, 4);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, ATweenOfLengthZeroJumpsToItsEndOnTheNextStepAndCompletesOnce) {
    auto tween = std::make_shared<Tween>(target, 0.0);
    tween->moveTo(40, -8);
    Calls calls;
    calls.watch(*tween);
    // Length 0 is raised to 0.0001 s, so a run still lies ahead: a step of 0 does nothing, and the
    // next frame of 1/60 s covers it at once, with one start, one update and one completion.
    tween->advanceTime(0);
    EXPECT_EQ(target->x(), 0);
    tween->advanceTime(1.0 / 60);
    EXPECT_EQ(target->x(), 40);
    EXPECT_EQ(target->y(), -8);
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.complete, 1);
    tween->advanceTime(1.0 / 60);
    EXPECT_EQ(calls.update, 1);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadAfterIt) {
    auto tween = std::make_shared<Tween>(target, 1.0);
    tween->animate("x", 100);
    tween->setDelay(0.5);
    Calls calls;
    calls.watch(*tween);

    tween->advanceTime(0.5);
    EXPECT_EQ(target->x(), 0);
    EXPECT_EQ(calls.start, 0);
    // Moved before the start, so 40 is the start value and halfway to 100 is 40 + 60 * 0.5 = 70. A
    // start value read in animate() would give 50.
    target->setX(40);
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(target->x(), 70);
    EXPECT_EQ(calls.start, 1);

    // One step may cross the delay: 0.75 - 0.5 leaves 0.25 s of the run, hence x = 25.
    auto fromStart = std::make_shared<Tween>(target, 1.0);
    target->setX(0);
    fromStart->animate("x", 100);
    fromStart->setDelay(0.5);
    fromStart->advanceTime(0.75);
    EXPECT_DOUBLE_EQ(target->x(), 25);
}

TEST_F(TweenTest, ReverseRepeatRunsBackOnTheSecondCycle) {
    auto tween = std::make_shared<Tween>(target, 1.0);
    tween->animate("x", 100);
    tween->setRepeatCount(2);
    tween->setReverse(true);
    Calls calls;
    calls.watch(*tween);

    // Two steps per cycle: the first cycle goes from 0 to 100, the second back to 0. The repeat
    // callback fires between them, completion only after the last.
    const double expected[] = {50, 100, 50, 0};
    for (double x : expected) {
        tween->advanceTime(0.5);
        EXPECT_DOUBLE_EQ(target->x(), x);
    }
    EXPECT_EQ(calls.repeat, 1);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, TimeBeyondARunFlowsIntoTheNextRunButIsDroppedAfterCompletion) {
    struct Case {
        int32_t repeatCount;
        double expectedX;
        int expectedRepeats;
        bool complete;
    };
    // With two runs, 1.5 s finishes the first and carries 0.5 s into the second, so x = 50 after
    // one repeat. With one run there is nothing to carry into, and x stays at 100.
    for (const Case& c : {Case{2, 50, 1, false}, Case{1, 100, 0, true}}) {
        target->setX(0);
        auto tween = std::make_shared<Tween>(target, 1.0);
        tween->animate("x", 100);
        tween->setRepeatCount(c.repeatCount);
        Calls calls;
        calls.watch(*tween);
        tween->advanceTime(1.5);
        EXPECT_DOUBLE_EQ(target->x(), c.expectedX) << c.repeatCount;
        EXPECT_EQ(calls.repeat, c.expectedRepeats);
        EXPECT_EQ(tween->isComplete(), c.complete);
    }
}

TEST_F(TweenTest, LongStepRunsEveryRepeatOneAfterTheOther) {
    // The shortest tween repeating without delay: 10 s hold about 100,000 runs.
    auto tween = std::make_shared<Tween>(target, 0.0);
    tween->animate("x", 100);
    tween->setRepeatCount(0);
    Calls calls;
    calls.watch(*tween);
    tween->advanceTime(10.0);
    EXPECT_NEAR(calls.repeat, 100000, 1);
    // Every run gives one update, and the first run is not a repeat.
    EXPECT_EQ(calls.update, calls.repeat + 1);
    EXPECT_EQ(calls.start, 1);

    // A carry-over that never shrinks (an endless step, or a negative repeat
    // delay that puts the next run past its end) is dropped.
    struct Case {
        double step;
        double repeatDelay;
        int expectedRepeats;
    };
    // Infinity less one second is still infinity, and 1e300 less one second rounds back to 1e300,
    // so a loop waiting for the carry-over to run out would hang. One repeat shows that the time
    // is dropped after the first run.
    const Case cases[] = {
        {std::numeric_limits<double>::infinity(), 0.0, 1},
        {1e300, 0.0, 1},
        {3.0, -2.0, 1},
    };
    for (const Case& c : cases) {
        auto endless = std::make_shared<Tween>(target, 1.0);
        endless->setRepeatCount(0);
        endless->setRepeatDelay(c.repeatDelay);
        Calls counted;
        counted.watch(*endless);
        endless->advanceTime(c.step);
        EXPECT_EQ(counted.repeat, c.expectedRepeats) << c.step << " / " << c.repeatDelay;
    }
}

TEST_F(TweenTest, ZeroTimeDoesNothing) {
    auto tween = std::make_shared<Tween>(target, 1.0);
    tween->animate("x", 100);
    Calls calls;
    calls.watch(*tween);
    tween->advanceTime(0);
    EXPECT_EQ(calls.update, 0);
    EXPECT_EQ(calls.start, 0);
}

TEST_F(TweenTest, RoundToIntRoundsHalvesUp) {
    struct Case {
        double endValue;
        double expected;
    };
    // The halfway values are 2.5, -2.5, 1.5 and -1.5. Halves go towards positive infinity, as in
    // floor(x + 0.5), so -2.5 becomes -2; std::round would give -3.
    for (const Case& c : {Case{5, 3}, Case{-5, -2}, Case{3, 2}, Case{-3, -1}}) {
        target->setX(0);
        auto tween = std::make_shared<Tween>(target, 1.0);
        tween->animate("x", c.endValue);
        tween->setRoundToInt(true);
        tween->advanceTime(0.5);
        EXPECT_EQ(target->x(), c.expected) << c.endValue;
    }
}

TEST_F(TweenTest, ResetKeepsAMinimumTimeAndRefusesUnknownTransitions) {
    auto tween = std::make_shared<Tween>(target, 0.0);
    EXPECT_EQ(tween->totalTime(), 0.0001);
    EXPECT_EQ(tween->transition(), "linear");

    EXPECT_THAT([&] { tween->setTransition("bounce"); },
                ::testing::ThrowsMessage<rt::ArgumentError>(::testing::StrEq("Invalid transiton: bounce")));
    // The name is taken over even when its lookup fails, so the getter shows the refused name.
    EXPECT_EQ(tween->transition(), "bounce");
    EXPECT_THROW(tween->reset(target, 1.0, Transitions::Function()), rt::ArgumentError);

    tween->setTransitionFunc([](double ratio) { return ratio * ratio; });
    EXPECT_EQ(tween->transition(), "custom");
    EXPECT_THAT([&] { tween->getEndValue("y"); }, ::testing::ThrowsMessage<rt::ArgumentError>(
                                                      ::testing::StrEq("The property 'y' is not animated")));
}

TEST_F(TweenTest, RefusedTransitionNameKeepsTheFunctionInForce) {
    auto tween = std::make_shared<Tween>(target, 1.0, Transitions::EASE_IN);
    tween->animate("x", 100);
    EXPECT_THROW(tween->setTransition("bounce"), rt::ArgumentError);
    // easeIn is cubic: 0.5 * 0.5 * 0.5 = 0.125, so x = 12.5. A fall back to linear would show 50.
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(target->x(), 12.5);
}

TEST_F(TweenTest, AnimatesDynamicMembersAndPassesCallbackArguments) {
    auto object = rt::Object::create();
    object->set("level", rt::Value(10.0));
    auto tween = std::make_shared<Tween>(object, 1.0, Transitions::EASE_IN);
    tween->animate("level", 20);
    std::vector<rt::Value> received;
    tween->setOnComplete(rt::Function::create(
        [&](const std::vector<rt::Value>& arguments) {
            received = arguments;
            return rt::Value();
        },
        2));
    tween->setOnCompleteArgs({rt::Value("done"), rt::Value(7)});
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(object->get("level").toNumber(), 11.25);
    tween->advanceTime(0.5);
    EXPECT_EQ(object->get("level").toNumber(), 20);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].toString(), "done");
}

TEST(Transitions, CurvesMeetTheirEndsAndKnownValues) {
    struct Case {
        const char* name;
        double ratio;
        double expected;
    };
    // Beside the ends, a few inner points pin the shapes: easeOut mirrors easeIn (1 - 0.125 =
    // 0.875), easeInBack dips below 0 first, and easeOutBounce at 0.2 is 7.5625 * 0.2 * 0.2 =
    // 0.3025.
    const Case cases[] = {
        {"linear", 0.3, 0.3},           {"easeIn", 0.5, 0.125},        {"easeOut", 0.5, 0.875},
        {"easeInOut", 0.5, 0.5},        {"easeOutIn", 0.5, 0.5},       {"easeInBack", 0.5, -0.0876975},
        {"easeOutBounce", 1, 1},        {"easeInBounce", 0, 0},        {"easeInElastic", 0, 0},
        {"easeInElastic", 1, 1},        {"easeOutElastic", 0, 0},      {"easeOutElastic", 1, 1},
        {"easeOutBounce", 0.2, 0.3025}, {"easeInOutBounce", 0.5, 0.5}, {"easeOutBack", 1, 1},
    };
    for (const Case& c : cases) {
        Transitions::Function function = Transitions::getTransition(c.name);
        ASSERT_TRUE(function) << c.name;
        EXPECT_NEAR(function(c.ratio), c.expected, 1e-7) << c.name << " at " << c.ratio;
    }
    // An unknown name yields an empty function and no exception; it is the tween that turns this
    // into an ArgumentError.
    EXPECT_FALSE(Transitions::getTransition("bounce"));
    EXPECT_THROW(Transitions(), errors::AbstractClassError);
}

TEST(Transitions, RegisterReplacesAFunctionForLaterTweens) {
    Transitions::registerTransition("linear", [](double) { return 1.0; });
    auto target = std::make_shared<display::Sprite>();
    Tween tween(target, 1.0);
    tween.animate("x", 10);
    tween.advanceTime(0.1);
    EXPECT_EQ(target->x(), 10);
    // This test does not use the fixture, so it has to restore the built-in curves itself.
    Transitions::reset();
}

// ---- the juggler's tween shortcut ------------------------------------------------------------------

TEST_F(TweenTest, JugglerShortcutSetsTweenSettingsAndAnimatesTargetProperties) {
    Juggler juggler;
    // delay and transition are settings of the tween and go there; x is not, so it is animated on
    // the target.
    std::shared_ptr<Tween> tween = juggler.tween(
        target, 1.0, {{"x", rt::Value(100.0)}, {"delay", rt::Value(0.5)}, {"transition", "easeIn"}});
    EXPECT_EQ(tween->delay(), 0.5);
    EXPECT_EQ(tween->transition(), "easeIn");
    EXPECT_EQ(tween->getEndValue("x"), 100);
    EXPECT_TRUE(juggler.containsTweens(target.get()));

    // 0.5 s of delay and 1 s of run, so one step ends the tween; the juggler lets go of it and it
    // returns to the pool.
    juggler.advanceTime(1.5);
    EXPECT_EQ(target->x(), 100);
    EXPECT_FALSE(juggler.containsTweens(target.get()));
    EXPECT_EQ(Tween::poolSize(), 1u);

    EXPECT_THAT(
        [&] {
            juggler.tween(target, 1.0, {{"x", rt::Value(1.0)}, {"wobble", rt::Value(1.0)}});
        },
        ::testing::ThrowsMessage<rt::ArgumentError>(::testing::StrEq("Invalid property: wobble")));
    // isComplete names a state of the tween and no setting, hence another error type than for a
    // name that neither tween nor target knows.
    EXPECT_THROW(juggler.tween(target, 1.0, {{"isComplete", rt::Value(true)}}), rt::ReferenceError);
}

TEST_F(TweenTest, PooledTweenAddsItsFollowUpOnceAndForgetsIt) {
    Juggler juggler;
    auto other = std::make_shared<display::Sprite>();
    auto followUp = std::make_shared<Tween>(other, 1.0);
    followUp->animate("y", 10);

    std::shared_ptr<Tween> first = juggler.tween(target, 1.0, {{"x", rt::Value(5.0)}});
    first->setNextTween(followUp);
    juggler.advanceTime(1.0);
    EXPECT_TRUE(juggler.contains(followUp.get()));
    EXPECT_EQ(first->nextTween(), nullptr);

    // The recycled tween brings no follow-up of its earlier use.
    std::shared_ptr<Tween> second = juggler.tween(target, 1.0, {{"x", rt::Value(0.0)}});
    // The pool gives out the same object again, which is what makes leftovers of its first use
    // possible.
    EXPECT_EQ(second, first);
    juggler.advanceTime(1.0);
    juggler.remove(followUp.get());
    juggler.advanceTime(1.0);
    EXPECT_FALSE(juggler.contains(followUp.get()));
}

TEST_F(TweenTest, GameOwnedTweenKeepsItsFollowUpAcrossReset) {
    Juggler juggler;
    auto followUp = std::make_shared<Tween>(target, 1.0);
    auto tween = std::make_shared<Tween>(target, 1.0);
    tween->setNextTween(followUp);
    // reset() sets a new length but keeps the follow-up; a pooled tween, by contrast, has lost it
    // after completion.
    tween->reset(target, 2.0);
    EXPECT_EQ(tween->nextTween(), followUp);
    juggler.add(tween);
    juggler.advanceTime(2.0);
    EXPECT_FALSE(juggler.contains(tween.get()));
    EXPECT_TRUE(juggler.contains(followUp.get()));
}

TEST_F(TweenTest, RemoveTweensDuringAWalkStopsThemAtOnce) {
    Juggler juggler;
    auto other = std::make_shared<display::Sprite>();
    auto remover = std::make_shared<Tween>(other, 1.0);
    remover->setOnUpdate([&] { juggler.removeTweens(target.get()); });
    auto removed = std::make_shared<Tween>(target, 1.0);
    removed->animate("x", 100);
    // Order matters: the remover is walked first, and its update callback takes the other tween
    // out before its turn in the same step. Had that tween still been advanced, x would be 50.
    juggler.add(remover);
    juggler.add(removed);
    juggler.advanceTime(0.5);
    EXPECT_EQ(target->x(), 0);
    EXPECT_FALSE(juggler.containsTweens(target.get()));
    EXPECT_TRUE(juggler.containsTweens(other.get()));
}

} // namespace
} // namespace gpu2d::test
