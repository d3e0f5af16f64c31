/*
 * Exercises the Stage without a rendering context: hit testing, the transform setters it refuses,
 * and the enter-frame events sent out by advanceTime. Objects receive that event through
 * registrations on the stage, which come about when a quad on the stage gets a listener or by a
 * direct call to addEnterFrameListener. Each registration yields one event per advance.
 */
#include "gpu2d/display/Stage.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/errors/IllegalOperationError.h"
#include "gpu2d/events/EnterFrameEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using gpu2d::display::Quad;
using gpu2d::display::Stage;
using gpu2d::events::Event;
using gpu2d::events::EventListener;

TEST(Stage, EveryPointOnTheStageHitsSomething) {
    Stage stage(200, 100);
    // The far corner counts as inside, and the stage itself is the answer where no child is hit.
    EXPECT_EQ(stage.hitTest(rt::Point(200, 100)), &stage);
    EXPECT_EQ(stage.hitTest(rt::Point(-0.5, 10)), nullptr);
    auto quad = stage.addChild(std::make_shared<Quad>(10, 10));
    EXPECT_EQ(stage.hitTest(rt::Point(5, 5)), quad.get());

    // An untouchable stage hides its children as well: the quad at this point is no longer found
    // once the second argument is true.
    stage.setTouchable(false);
    EXPECT_EQ(stage.hitTest(rt::Point(5, 5), true), nullptr);
}

TEST(Stage, RefusesToBeMoved) {
    struct Case {
        std::function<void(Stage&)> write;
        const char* message;
    };
    // Messages are compared in full. Even a null filter is refused, so the filter setter can't be
    // used to reset anything.
    const Case cases[] = {
        {[](Stage& s) { s.setWidth(1); }, "Cannot set width of stage"},
        {[](Stage& s) { s.setHeight(1); }, "Cannot set height of stage"},
        {[](Stage& s) { s.setX(1); }, "Cannot set x-coordinate of stage"},
        {[](Stage& s) { s.setY(1); }, "Cannot set y-coordinate of stage"},
        {[](Stage& s) { s.setScaleX(2); }, "Cannot scale stage"},
        {[](Stage& s) { s.setScaleY(2); }, "Cannot scale stage"},
        {[](Stage& s) { s.setRotation(1); }, "Cannot rotate stage"},
        {[](Stage& s) { s.setSkewX(1); }, "Cannot skew stage"},
        {[](Stage& s) { s.setSkewY(1); }, "Cannot skew stage"},
        {[](Stage& s) { s.setFilter(nullptr); }, "Cannot add filter to stage. Add it to 'root' instead!"},
    };
    Stage stage(10, 10);
    for (const Case& each : cases) {
        try {
            each.write(stage);
            // Reached when the setter did not throw; the message tells which row failed.
            ADD_FAILURE() << each.message;
        } catch (const gpu2d::errors::IllegalOperationError& error) {
            EXPECT_STREQ(error.what(), each.message);
        }
    }
    // All rows write to the same stage, so a setter that stored its value before throwing would
    // show here.
    EXPECT_EQ(stage.x(), 0);
    EXPECT_EQ(stage.scaleX(), 1);
}

TEST(Stage, EnterFrameGoesToEachRegistrationWithThePassedTime) {
    auto stage = std::make_shared<Stage>(10, 10);
    auto quad = stage->addChild(std::make_shared<Quad>(1, 1));
    double passedTime = 0;
    int calls = 0;
    // No explicit registration is needed, since the quad is already on the stage when it gets its
    // listener.
    quad->addEventListener(Event::ENTER_FRAME, EventListener([&](Event& event) {
                               ++calls;
                               passedTime = static_cast<gpu2d::events::EnterFrameEvent&>(event).passedTime();
                           }));
    stage->advanceTime(0.016);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(passedTime, 0.016);

    // A second registration of the same object means a second event.
    stage->addEnterFrameListener(quad.get());
    stage->advanceTime(0.016);
    // One call from the first advance plus two from the second, one for each registration.
    EXPECT_EQ(calls, 3);
    stage->removeEnterFrameListener(quad.get());
}

TEST(Stage, EnterFrameSkipsARegistrationWhoseObjectWasReleased) {
    auto stage = std::make_shared<Stage>(10, 10);
    int calls = 0;
    auto quad = std::make_shared<Quad>(1, 1);
    quad->addEventListener(Event::ENTER_FRAME, EventListener([&calls](Event&) { ++calls; }));
    stage->addEnterFrameListener(quad.get());
    // Gives up the test's owning pointer. A registration that kept the quad alive would still run
    // the listener and make calls 1.
    quad.reset();
    stage->advanceTime(0.016);
    EXPECT_EQ(calls, 0);
}

} // namespace
