#include "gpu2d/animation/DelayedCall.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/events/Event.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace gpu2d::test {
namespace {

using animation::DelayedCall;
using animation::Juggler;

class DelayedCallTest : public ::testing::Test {
protected:
    ~DelayedCallTest() override { DelayedCall::clearPool(); }
    Juggler juggler;
    int calls = 0;
};

TEST_F(DelayedCallTest, RepeatedCallFiresOncePerIntervalPassed) {
    struct Case {
        double interval;
        int32_t repeatCount;
        std::vector<double> steps;
        int expectedCalls;
    };
    const Case cases[] = {
        {2.5, 0, {1, 1, 1, 1, 1}, 2},    // every 2.5 s over 5 s
        {1.0, 3, {2.5}, 2},              // a long step makes every call in it
        {1.0, 3, {2.5, 1.0}, 3},         // the last call completes it
        {1.0, 0, {3.0}, 3},              // without end
        {0.0, 1, {0.00005, 0.00005}, 1}, // the interval is at least 0.0001
    };
    for (const Case& c : cases) {
        calls = 0;
        Juggler local;
        local.repeatCall([this] { ++calls; }, c.interval, c.repeatCount);
        for (double step : c.steps)
            local.advanceTime(step);
        EXPECT_EQ(calls, c.expectedCalls) << c.interval << " x " << c.repeatCount;
    }
}

TEST_F(DelayedCallTest, LongStepOverTheShortestIntervalMakesEveryCallWithoutDeepening) {
    // A zero interval counts as 0.0001 s, so 10 s hold about 100,000 calls,
    // made one after the other rather than nested.
    juggler.repeatCall([this] { ++calls; }, 0.0);
    juggler.advanceTime(10.0);
    EXPECT_NEAR(calls, 100000, 1);

    // A step whose rest never shrinks makes the call it reaches and stops.
    for (double step : {std::numeric_limits<double>::infinity(), std::nan(""), 1e300}) {
        calls = 0;
        Juggler local;
        local.repeatCall([this] { ++calls; }, 1.0);
        local.advanceTime(step);
        EXPECT_EQ(calls, 1) << step;
    }
}

TEST_F(DelayedCallTest, CompletionIsAnnouncedBeforeTheLastCallAndReturnsToThePool) {
    std::vector<std::string> order;
    std::shared_ptr<DelayedCall> call = juggler.repeatCall([&] { order.push_back("call"); }, 1.0, 2);
    call->addEventListener(events::Event::REMOVE_FROM_JUGGLER,
                           events::EventListener([&](events::Event&) { order.push_back("removed"); }));
    juggler.advanceTime(2.0);
    EXPECT_EQ(order, (std::vector<std::string>{"call", "removed", "call"}));
    EXPECT_FALSE(juggler.contains(call.get()));
    EXPECT_EQ(DelayedCall::poolSize(), 1u);

    // The next request reuses it.
    EXPECT_EQ(juggler.delayCall([] {}, 1.0), call);
    EXPECT_EQ(call->repeatCount(), 1);
}

TEST_F(DelayedCallTest, NullCallAddsNothingAndArgumentsArePassed) {
    EXPECT_EQ(juggler.delayCall(std::shared_ptr<rt::Function>(), 1.0), nullptr);
    std::vector<rt::Value> received;
    auto function = rt::Function::create(
        [&](const std::vector<rt::Value>& arguments) {
            received = arguments;
            return rt::Value();
        },
        1);
    juggler.delayCall(function, 0.5, {rt::Value(42)});
    juggler.advanceTime(0.5);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].toInt32(), 42);
}

TEST_F(DelayedCallTest, CompleteCallIgnoresFurtherTime) {
    DelayedCall call(DelayedCall::Call(), 1.0);
    call.advanceTime(1.0);
    EXPECT_TRUE(call.isComplete());
    call.advanceTime(1.0);
    EXPECT_EQ(call.currentTime(), 1.0);
}

} // namespace
} // namespace gpu2d::test
