/*
 * Tests single touches and touch events directly, without a processor, on a small tree of sprites.
 * A touch keeps its current and previous position and the chain of ancestors of its target; an
 * event selects touches through those chains and is dispatched along them. The tests build touches
 * by hand, wrap them in an event and check either the selection or the order in which listeners
 * are reached.
 */
#include "gpu2d/events/Touch.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/events/TouchEvent.h"
#include "gpu2d/events/TouchPhase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gpu2d::test {
namespace {

using events::Touch;
using events::TouchEvent;
using events::TouchList;
using events::TouchPhase;

TouchList::value_type touchAt(int32_t id, double x, double y, std::string_view phase,
                              const std::shared_ptr<display::DisplayObject>& target) {
    auto touch = std::make_shared<Touch>(id);
    touch->setGlobalX(x);
    touch->setGlobalY(y);
    touch->setPhase(phase);
    touch->setTarget(target);
    return touch;
}

// A small tree: root > parent > (left, right).
class TouchTest : public ::testing::Test {
protected:
    // The sprites declared below are already created when this body runs, as member initialisers
    // come first.
    TouchTest() {
        root->addChild(parent);
        parent->addChild(left);
        parent->addChild(right);
        // Together with the scale this makes global x = 10 + 2 * local x for the left sprite.
        parent->setX(10);
        left->setScaleX(2);
    }
    std::shared_ptr<display::Sprite> root = std::make_shared<display::Sprite>();
    std::shared_ptr<display::Sprite> parent = std::make_shared<display::Sprite>();
    std::shared_ptr<display::Sprite> left = std::make_shared<display::Sprite>();
    std::shared_ptr<display::Sprite> right = std::make_shared<display::Sprite>();
};

TEST_F(TouchTest, FirstPositionHasNoMovementAndLaterWritesShift) {
    Touch touch(3);
    // The first write to a coordinate also fills its previous value; otherwise a new touch would
    // seem to have jumped from 0 to 10.
    touch.setGlobalX(10);
    touch.setGlobalY(20);
    EXPECT_EQ(touch.previousGlobalX(), 10);
    EXPECT_EQ(touch.previousGlobalY(), 20);
    EXPECT_EQ(touch.getMovement(*root), rt::Point(0, 0));

    touch.setGlobalX(30);
    // Each setter shifts only its own axis, and writing the same y again leaves no vertical
    // movement.
    touch.setGlobalY(20);
    EXPECT_EQ(touch.getMovement(*root), rt::Point(20, 0));
    // Local to "left": shifted by the parent, halved by the scale.
    EXPECT_EQ(touch.getLocation(*left), rt::Point(10, 20));
    // Each point is converted by itself: (30 - 10) / 2 = 10 now and (10 - 10) / 2 = 0 before,
    // which makes the local movement 10.
    EXPECT_EQ(touch.getPreviousLocation(*left), rt::Point(0, 20));
    EXPECT_EQ(touch.getMovement(*left), rt::Point(10, 0));
    EXPECT_EQ(touch.toString(), "Touch 3: globalX=30, globalY=20, phase=hover");
}

TEST_F(TouchTest, TargetChainIsASnapshotOfTheAncestors) {
    Touch touch(0);
    touch.setTarget(left);
    EXPECT_TRUE(touch.isTouching(left.get()));
    EXPECT_TRUE(touch.isTouching(root.get()));
    EXPECT_FALSE(touch.isTouching(right.get()));
    EXPECT_FALSE(touch.isTouching(nullptr));

    // Moved elsewhere: the touch keeps the old chain, a clone takes the new one.
    root->addChild(left);
    // Setting the same target again does not rebuild the chain, so the old parent still counts as
    // touched.
    touch.setTarget(left);
    EXPECT_TRUE(touch.isTouching(parent.get()));
    std::shared_ptr<Touch> copy = touch.clone();
    EXPECT_FALSE(copy->isTouching(parent.get()));
    EXPECT_TRUE(copy->isTouching(root.get()));

    touch.setTarget(nullptr);
    EXPECT_FALSE(touch.isTouching(root.get()));
    EXPECT_TRUE(touch.bubbleChain().empty());
}

TEST_F(TouchTest, EventSelectsTouchesByTargetPhaseAndId) {
    TouchEvent event(TouchEvent::TOUCH, TouchList{touchAt(4, 0, 0, TouchPhase::MOVED, left),
                                                  touchAt(7, 0, 0, TouchPhase::ENDED, right),
                                                  touchAt(9, 0, 0, TouchPhase::BEGAN, left)});
    // Touch 9 is on the same sprite, but the first match in list order wins.
    EXPECT_EQ(event.getTouch(left.get())->id(), 4);
    EXPECT_EQ(event.getTouch(left.get(), nullptr, 7), nullptr);
    // The parent matches because it is in the chain of the touch on its child.
    EXPECT_EQ(event.getTouch(parent.get(), nullptr, 7)->id(), 7);
    EXPECT_EQ(event.getTouch(parent.get(), TouchPhase::BEGAN)->id(), 9);

    TouchList result{touchAt(1, 0, 0, TouchPhase::HOVER, nullptr)};
    // Matches are appended to the list passed in, so touch 1 stays in front of 4, 7 and 9.
    event.getTouches(parent.get(), nullptr, result);
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0]->id(), 1);
    EXPECT_EQ(result[3]->id(), 9);

    EXPECT_TRUE(event.interactsWith(left.get()));
    // The only touch on this sprite has ended, and an ended touch no longer counts as interaction.
    EXPECT_FALSE(event.interactsWith(right.get()));
}

TEST_F(TouchTest, TimestampIsTheLatestOfTheTouches) {
    EXPECT_EQ(TouchEvent(TouchEvent::TOUCH, TouchList{}).timestamp(), -1.0);
    auto early = touchAt(0, 0, 0, TouchPhase::BEGAN, left);
    early->setTimestamp(1.5);
    auto late = touchAt(1, 0, 0, TouchPhase::BEGAN, left);
    late->setTimestamp(2.5);
    // The later touch comes first in the list, so taking the last entry would give 1.5.
    EXPECT_EQ(TouchEvent(TouchEvent::TOUCH, TouchList{late, early}).timestamp(), 2.5);
}

TEST_F(TouchTest, DispatchReachesEachObjectOnceAndStopsWhereAsked) {
    std::vector<std::string> received;
    auto record = [&](const std::string& name) {
        return events::EventListener([&received, name](events::Event&) { received.push_back(name); });
    };
    left->addEventListener(TouchEvent::TOUCH, record("left"));
    right->addEventListener(TouchEvent::TOUCH, record("right"));
    parent->addEventListener(TouchEvent::TOUCH, record("parent"));
    root->addEventListener(TouchEvent::TOUCH, record("root"));

    auto onLeft = touchAt(0, 0, 0, TouchPhase::BEGAN, left);
    auto onRight = touchAt(1, 0, 0, TouchPhase::BEGAN, right);
    TouchEvent shared(TouchEvent::TOUCH, TouchList{onLeft, onRight});
    onLeft->dispatchEvent(shared);
    // The event remembers whom it has visited. Parent and root were reached from the left sprite,
    // so the second dispatch adds only the right one.
    onRight->dispatchEvent(shared);
    EXPECT_EQ(received, (std::vector<std::string>{"left", "parent", "root", "right"}));

    received.clear();
    TouchEvent notBubbling(TouchEvent::TOUCH, TouchList{onLeft}, false, false, false);
    onLeft->dispatchEvent(notBubbling);
    EXPECT_EQ(received, (std::vector<std::string>{"left"}));

    received.clear();
    // This listener stays on the parent, so this part has to come last. It ends the climb there:
    // the parent's recorder still runs, but the root hears nothing.
    parent->addEventListener(TouchEvent::TOUCH,
                             events::EventListener([](events::Event& event) { event.stopPropagation(); }));
    // A new event is needed, since a used one would skip the objects it has already visited.
    TouchEvent stopped(TouchEvent::TOUCH, TouchList{onLeft});
    onLeft->dispatchEvent(stopped);
    EXPECT_EQ(received, (std::vector<std::string>{"left", "parent"}));
}

TEST(TouchPhase, HasNoInstances) {
    EXPECT_THROW(TouchPhase(), errors::AbstractClassError);
}

} // namespace
} // namespace gpu2d::test
