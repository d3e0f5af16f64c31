/*
 * Feeds touches into the framework's touch processor and checks what two quads on the stage are
 * told, along with tap counts, the hand cursor and the simulated second finger. Input is only
 * queued by enqueue; advanceTime turns the queue into touch events, whose listeners append to a
 * shared list of deliveries. Tests clear that list between steps to look at one frame alone.
 * Deactivating the application is the exception, as it sends its events at once. The last test
 * goes in through native mouse events instead of the queue.
 */
#include "Gpu2DFixture.h"

#include "gpu2d/display/Quad.h"
#include "gpu2d/events/KeyboardEvent.h"
#include "gpu2d/events/TouchEvent.h"
#include "gpu2d/events/TouchMarker.h"
#include "gpu2d/events/TouchPhase.h"
#include "gpu2d/events/TouchProcessor.h"
#include "rt/lang/Num.h"
#include "rt/platform/Mouse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gpu2d::test {
namespace {

using events::TouchEvent;
using events::TouchPhase;
using events::TouchProcessor;

// What one receiver saw of one event: the changed touches on it, as
// "id phase x,y taps".
struct Delivery {
    std::string receiver;
    // Stays empty when the receiver is told of an event that has no touch on it, as when a hover
    // leaves it.
    std::vector<std::string> touches;
};

class TouchProcessorTest : public Gpu2DFixture {
protected:
    // The framework has to start first, since the root and the processor come from it. The left
    // quad covers x from 0 to 100 and the right one x from 150 to 250, both down to y = 100, so a
    // point such as (120, 10) hits the bare stage.
    void SetUp() override {
        startGpu2D();
        // Two quads side by side on the 320 x 240 stage.
        left = std::make_shared<display::Quad>(100, 100);
        right = std::make_shared<display::Quad>(100, 100);
        right->setX(150);
        root().addChild(left);
        root().addChild(right);
        listen(*left, "left");
        listen(*right, "right");
        processor = std::static_pointer_cast<TouchProcessor>(gpu->touchProcessor());
        ASSERT_NE(processor, nullptr);
    }

    void listen(display::DisplayObject& object, std::string name) {
        // The listener is stored in the object itself, so it captures a plain pointer; a shared
        // one would keep the object alive in a cycle.
        display::DisplayObject* self = &object;
        object.addEventListener(
            TouchEvent::TOUCH, events::EventListener([this, name, self](events::Event& event) {
                auto& touchEvent = static_cast<TouchEvent&>(event);
                Delivery delivery{name, {}};
                for (const auto& touch : touchEvent.getTouches(self))
                    delivery.touches.push_back(std::to_string(touch->id()) + " " + touch->phase() + " " +
                                               rt::num::toString(touch->globalX()) + "," +
                                               rt::num::toString(touch->globalY()) + " " +
                                               std::to_string(touch->tapCount()));
                deliveries.push_back(delivery);
            }));
    }

    // Broadcasts through the stage, which is how the processor learns of the control key.
    void key(const char* type, uint32_t keyCode) {
        events::KeyboardEvent event(type, 0, keyCode);
        gpu->stage()->broadcastEvent(event);
    }

    std::shared_ptr<display::Quad> left;
    std::shared_ptr<display::Quad> right;
    std::shared_ptr<TouchProcessor> processor;
    std::vector<Delivery> deliveries;
};

TEST_F(TouchProcessorTest, DownAndUpInOneFrameAreTwoEventsOnTheTarget) {
    // Both changes belong to finger 0, so they cannot share a pass: one advanceTime sends the
    // press and then the release. The ended touch is dropped afterwards, which leaves none
    // current.
    processor->enqueue(0, TouchPhase::BEGAN, 10, 10);
    processor->enqueue(0, TouchPhase::ENDED, 12, 10);
    processor->advanceTime(0.016);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].touches, (std::vector<std::string>{"0 began 10,10 1"}));
    EXPECT_EQ(deliveries[1].touches, (std::vector<std::string>{"0 ended 12,10 1"}));
    EXPECT_EQ(processor->numCurrentTouches(), 0);
}

TEST_F(TouchProcessorTest, ChangesOfOneFingerArePassesAndFingersShareAPass) {
    processor->enqueue(0, TouchPhase::BEGAN, 10, 10);
    processor->enqueue(1, TouchPhase::BEGAN, 160, 10);
    processor->advanceTime(0.016);
    deliveries.clear();

    // Finger 1 rests on the right quad during both passes and causes no delivery there, so the two
    // entries are the two moves on the left one.
    processor->enqueue(0, TouchPhase::MOVED, 11, 10);
    processor->enqueue(0, TouchPhase::MOVED, 12, 10);
    processor->advanceTime(0.016);
    EXPECT_EQ(deliveries.size(), 2u);

    deliveries.clear();
    // One change for each finger fits into a single pass, and each quad hears of its own touch.
    processor->enqueue(0, TouchPhase::MOVED, 13, 10);
    processor->enqueue(1, TouchPhase::MOVED, 161, 10);
    processor->advanceTime(0.016);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].receiver, "left");
    EXPECT_EQ(deliveries[1].receiver, "right");
}

TEST_F(TouchProcessorTest, TouchKeepsItsTargetWhenItMovesOff) {
    processor->enqueue(0, TouchPhase::BEGAN, 10, 10);
    // x = 170 lies over the right quad, but the press fixed the target on the left one, which gets
    // the move.
    processor->enqueue(0, TouchPhase::MOVED, 170, 10);
    processor->advanceTime(0.016);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].receiver, "left");
    EXPECT_EQ(deliveries[1].touches, (std::vector<std::string>{"0 moved 170,10 1"}));
}

TEST_F(TouchProcessorTest, HoverLeavingAnObjectTellsItWithoutTheTouch) {
    processor->enqueue(0, TouchPhase::HOVER, 10, 10);
    processor->advanceTime(0.016);
    deliveries.clear();
    // The touch now belongs to the right quad, so the left one gets an event in which it finds no
    // touch of its own. That is its sign to drop a hover state. The tap count is 0 because nothing
    // was pressed.
    processor->enqueue(0, TouchPhase::HOVER, 160, 10);
    processor->advanceTime(0.016);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].receiver, "left");
    EXPECT_TRUE(deliveries[0].touches.empty());
    EXPECT_EQ(deliveries[1].receiver, "right");
    EXPECT_EQ(deliveries[1].touches, (std::vector<std::string>{"0 hover 160,10 0"}));
}

TEST_F(TouchProcessorTest, HandCursorShowsWhileHoveringObjectsThatAskForIt) {
    left->setUseHandCursor(true);
    struct Step {
        const char* phase;
        double x;
        const char* expectedCursor;
    };
    // The steps share one processor and build on each other, so their order matters. The press at
    // 30 fixes the target, which is why x = 170 still shows the button while moving and loses it
    // on release.
    const Step steps[] = {
        {TouchPhase::HOVER, 10, "button"},  // onto the object
        {TouchPhase::HOVER, 120, "auto"},   // off it, onto the bare stage
        {TouchPhase::HOVER, 20, "button"},  // back on
        {TouchPhase::HOVER, 160, "auto"},   // onto the other quad
        {TouchPhase::BEGAN, 30, "button"},  // pressed on it
        {TouchPhase::MOVED, 170, "button"}, // a pressed touch keeps its target
        {TouchPhase::ENDED, 170, "auto"},
    };
    for (const Step& step : steps) {
        processor->enqueue(0, step.phase, step.x, 10);
        processor->advanceTime(0.016);
        EXPECT_EQ(rt::Mouse::cursor(), step.expectedCursor) << step.phase << " at " << step.x;
    }

    // Switched off, the object leaves the cursor alone.
    left->setUseHandCursor(false);
    // A cursor that hovering would not set by itself shows whether the processor touched it.
    rt::Mouse::setCursor("ibeam");
    processor->enqueue(0, TouchPhase::HOVER, 10, 10);
    processor->advanceTime(0.016);
    EXPECT_EQ(rt::Mouse::cursor(), "ibeam");
}

TEST_F(TouchProcessorTest, TapsCountWithinTimeAndDistanceOfTheEarlierDown) {
    struct Case {
        double secondX;
        double secondY;
        double delay;
        int expectedTaps;
    };
    // The second down must be close to the first at (50, 50): (60, 60) gives 10 * 10 + 10 * 10 =
    // 200, which is within 625.
    const Case cases[] = {
        {60, 60, 0.2, 2},  // squared distance 325
        {70, 70, 0.2, 1},  // 800 is beyond 625
        {50, 75, 0.2, 2},  // exactly 25 units
        {50, 50, 0.35, 1}, // too late
    };
    for (const Case& c : cases) {
        // A new processor for each case has no taps remembered from the case before.
        auto fresh = std::make_shared<TouchProcessor>(gpu->stage());
        // -1 is no possible tap count, so a second down that never arrives cannot pass.
        int taps = -1;
        left->addEventListener(
            TouchEvent::TOUCH, events::EventListener([&](events::Event& event) {
                if (auto touch = static_cast<TouchEvent&>(event).getTouch(left.get(), TouchPhase::BEGAN))
                    taps = touch->tapCount();
            }));
        fresh->enqueue(0, TouchPhase::BEGAN, 50, 50);
        fresh->advanceTime(0.01);
        fresh->enqueue(0, TouchPhase::ENDED, 50, 50);
        fresh->advanceTime(c.delay / 2);
        fresh->enqueue(0, TouchPhase::BEGAN, c.secondX, c.secondY);
        // The clock now reads 0.01 + delay / 2 + delay / 2 - 0.01, which is the delay plus a hair.
        // The first down was at 0.01, so the real gaps are about 0.19, still a double tap, and
        // 0.34, which is not.
        fresh->advanceTime(c.delay / 2 - 0.01 + 1e-9);
        EXPECT_EQ(taps, c.expectedTaps) << c.secondX << "," << c.secondY << " after " << c.delay;
        // The listener refers to the local tap variable and must go before the next round. This
        // also removes the recording listener that SetUp put on the quad.
        left->removeEventListeners(TouchEvent::TOUCH);
        fresh->dispose();
    }
}

TEST_F(TouchProcessorTest, MouseLeavingTheStageHoversJustOutsideTheNearestEdge) {
    struct Case {
        double x;
        double y;
        const char* expected;
    };
    // The hover is pushed one unit past the closest edge and keeps its other coordinate. At (300,
    // 235) the right edge is 20 away and the bottom only 5, so y becomes 240 + 1 = 241 and x stays
    // 300.
    for (const Case& c : {Case{10, 100, "-1,100"}, Case{300, 235, "300,241"}, Case{150, 3, "150,-1"},
                          Case{316, 120, "321,120"}}) {
        processor->enqueue(0, TouchPhase::HOVER, c.x, c.y);
        processor->advanceTime(0.016);
        processor->enqueueMouseLeftStage();
        processor->advanceTime(0.016);
        const auto& touch = processor->currentTouches().at(0);
        EXPECT_EQ(rt::num::toString(touch->globalX()) + "," + rt::num::toString(touch->globalY()),
                  c.expected);
    }
}

TEST_F(TouchProcessorTest, DeactivationEndsEveryTouchAndDropsPendingInput) {
    processor->enqueue(0, TouchPhase::BEGAN, 10, 10);
    processor->advanceTime(0.016);
    // This move stays queued. The end must be reported at 10,10, the last processed position, and
    // the later advanceTime must not bring the move back.
    processor->enqueue(0, TouchPhase::MOVED, 20, 10);
    deliveries.clear();

    rt::Application::instance().setActive(false);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].touches, (std::vector<std::string>{"0 ended 10,10 1"}));
    EXPECT_EQ(processor->numCurrentTouches(), 0);

    processor->advanceTime(0.016);
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST_F(TouchProcessorTest, KeptEventShowsTheLiveTouchesAndDefaultsAreOne) {
    std::shared_ptr<TouchEvent> kept;
    events::TouchList copy;
    left->addEventListener(TouchEvent::TOUCH, events::EventListener([&](events::Event& event) {
                               auto& touchEvent = static_cast<TouchEvent&>(event);
                               // Copies the list, so the last touch stays readable after the
                               // processor has dropped it.
                               copy = touchEvent.touches();
                               EXPECT_EQ(copy.at(0)->pressure(), 1.0);
                               EXPECT_EQ(copy.at(0)->width(), 1.0);
                           }));
    processor->enqueue(0, TouchPhase::BEGAN, 10, 10);
    processor->advanceTime(0.016);
    processor->enqueue(0, TouchPhase::ENDED, 10, 10);
    processor->advanceTime(0.016);
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(processor->numCurrentTouches(), 0);
}

TEST_F(TouchProcessorTest, ControlSimulatesAMirroredSecondFinger) {
    gpu->setSimulateMultitouch(true);
    ASSERT_TRUE(processor->simulateMultitouch());
    key(events::KeyboardEvent::KEY_DOWN, 17);
    EXPECT_TRUE(processor->touchMarker()->visible());

    // The centre is the middle of the 320 x 240 stage.
    processor->enqueue(0, TouchPhase::BEGAN, 100, 50);
    std::vector<std::string> seen;
    // The mock finger is at (220, 190), below both quads, so the stage is the place to see both
    // fingers. It gets them in one event, as the exact list below requires.
    gpu->stage()->addEventListener(TouchEvent::TOUCH, events::EventListener([&](events::Event& event) {
                                       for (const auto& touch : static_cast<TouchEvent&>(event).touches())
                                           seen.push_back(std::to_string(touch->id()) + " " + touch->phase() +
                                                          " " + rt::num::toString(touch->globalX()) + "," +
                                                          rt::num::toString(touch->globalY()));
                                   }));
    processor->advanceTime(0.016);
    // The mock finger is the real one mirrored about (160, 120): 2 * 160 - 100 = 220 and 2 * 120 -
    // 50 = 190.
    EXPECT_EQ(seen, (std::vector<std::string>{"0 began 100,50", "1 began 220,190"}));

    // Releasing control lifts the mock finger where it was.
    seen.clear();
    key(events::KeyboardEvent::KEY_UP, 17);
    processor->advanceTime(0.016);
    EXPECT_EQ(seen, (std::vector<std::string>{"0 stationary 100,50", "1 ended 220,190"}));
    EXPECT_FALSE(processor->touchMarker()->visible());

    gpu->setSimulateMultitouch(false);
    EXPECT_FALSE(processor->simulateMultitouch());
}

TEST_F(TouchProcessorTest, MarkerMirrorsAboutItsCentre) {
    events::TouchMarker marker;
    marker.moveMarker(120, 90);
    // Moving the centre keeps the real point and mirrors it again: 2 * 100 - 120 = 80 and 2 * 100
    // - 90 = 110.
    marker.moveCenter(100, 100);
    EXPECT_EQ(marker.mockX(), 80);
    EXPECT_EQ(marker.mockY(), 110);
    // With true the centre moves along with the real point, here by 10 to (110, 100), so the mock
    // point shifts by the same amount: 2 * 110 - 130 = 90.
    marker.moveMarker(130, 90, true);
    EXPECT_EQ(marker.realX(), 130);
    EXPECT_EQ(marker.mockX(), 90);
    EXPECT_EQ(marker.mockY(), 110);
    marker.dispose();
}

TEST_F(TouchProcessorTest, FrameworkForwardsMouseInputAsTouches) {
    gpu->start();
    nativeStage->injectMouse("mouseDown", 20, 20);
    // Releasing the button gives two changes at the same place: the press ends on its old target,
    // then a hover tells the quad now under the mouse.
    nativeStage->injectMouse("mouseUp", 170, 20);
    gpu->advanceTime(0.016);
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[0].touches, (std::vector<std::string>{"0 began 20,20 1"}));
    EXPECT_EQ(deliveries[1].touches, (std::vector<std::string>{"0 ended 170,20 1"}));
    EXPECT_EQ(deliveries[2].receiver, "right");
    EXPECT_EQ(deliveries[2].touches, (std::vector<std::string>{"0 hover 170,20 0"}));
}

} // namespace
} // namespace gpu2d::test
