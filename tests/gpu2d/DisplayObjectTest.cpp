/*
 * Covers what a single display object knows about itself: its placement and matrix, its bounds and
 * size, its links up the tree, and its part in hit tests and frame events. Placement can be
 * written as separate values or as a matrix, and the tests go both ways to show that the two
 * agree. Trees appear where an answer depends on a parent or a stage. Angles are in radians, and
 * results that pass through sines and cosines are compared with a tolerance.
 */
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/Event.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using gpu2d::display::DisplayObject;
using gpu2d::display::Quad;
using gpu2d::display::Sprite;
using gpu2d::display::Stage;
using gpu2d::events::Event;
using gpu2d::events::EventListener;

constexpr double kPi = std::numbers::pi;

// Compares field by field with a tolerance, since a matrix rebuilt from angles carries rounding
// errors that an exact comparison would reject.
void expectMatrix(const rt::Matrix& actual, const rt::Matrix& expected) {
    EXPECT_NEAR(actual.a, expected.a, 1e-9);
    EXPECT_NEAR(actual.b, expected.b, 1e-9);
    EXPECT_NEAR(actual.c, expected.c, 1e-9);
    EXPECT_NEAR(actual.d, expected.d, 1e-9);
    EXPECT_NEAR(actual.tx, expected.tx, 1e-9);
    EXPECT_NEAR(actual.ty, expected.ty, 1e-9);
}

TEST(DisplayObject, MatrixPlacesThePivotAtThePosition) {
    Quad quad(50, 50);
    quad.setPivotX(10);
    quad.setPivotY(20);
    quad.setScaleX(2);
    quad.setScaleY(2);
    quad.setX(100);
    quad.setY(100);
    // The pivot is the local point that lands on (x, y), whatever the scale or rotation, so (10,
    // 20) has to map to (100, 100) here and again after the turn.
    const rt::Point mapped = quad.transformationMatrix().transformPoint(rt::Point(10, 20));
    EXPECT_DOUBLE_EQ(mapped.x, 100);
    EXPECT_DOUBLE_EQ(mapped.y, 100);

    quad.setRotation(kPi / 2);
    const rt::Point rotated = quad.transformationMatrix().transformPoint(rt::Point(10, 20));
    EXPECT_NEAR(rotated.x, 100, 1e-9);
    EXPECT_NEAR(rotated.y, 100, 1e-9);
    // One unit to the right of the pivot becomes two through the scale, and the quarter turn
    // points it down the y axis: (100, 100 + 2).
    const rt::Point corner = quad.transformationMatrix().transformPoint(rt::Point(11, 20));
    EXPECT_NEAR(corner.x, 100, 1e-9);
    EXPECT_NEAR(corner.y, 102, 1e-9);
}

TEST(DisplayObject, AnglesAreNormalisedAndAlphaClamped) {
    struct Case {
        double written;
        double stored;
    };
    // Angles are brought into -pi to pi by whole turns: 3 * pi / 2 becomes -pi / 2, and 4.0
    // becomes about -2.28. Both ends of the range are kept as written.
    for (const Case& each :
         {Case{3 * kPi / 2, -kPi / 2}, Case{-kPi, -kPi}, Case{kPi, kPi}, Case{4.0, 4.0 - 2 * kPi}}) {
        Quad quad(1, 1);
        quad.setRotation(each.written);
        EXPECT_NEAR(quad.rotation(), each.stored, 1e-12) << each.written;
    }
    Quad quad(1, 1);
    quad.setAlpha(1.5);
    EXPECT_EQ(quad.alpha(), 1.0);
    quad.setAlpha(-0.2);
    EXPECT_EQ(quad.alpha(), 0.0);
}

TEST(DisplayObject, AssignedMatrixIsDecomposedIntoPlacement) {
    Quad quad(10, 10);
    // A pivot other than 0 is set first to show that assigning a matrix clears it; the position
    // then comes straight from tx and ty.
    quad.setPivotX(3);
    // This is a quarter turn moved to (5, 6). Turned axes that stay at right angles are read as
    // rotation, with both skews at 0.
    quad.setTransformationMatrix(rt::Matrix(0, 1, -1, 0, 5, 6));
    EXPECT_EQ(quad.x(), 5);
    EXPECT_EQ(quad.y(), 6);
    EXPECT_EQ(quad.pivotX(), 0);
    EXPECT_NEAR(quad.rotation(), kPi / 2, 1e-12);
    EXPECT_EQ(quad.skewX(), 0);
    EXPECT_NEAR(quad.scaleX(), 1, 1e-12);
    EXPECT_NEAR(quad.scaleY(), 1, 1e-12);
    EXPECT_EQ(quad.transformationMatrix(), rt::Matrix(0, 1, -1, 0, 5, 6));

    // Here the axes are not at right angles, so the matrix is read as skew instead. skewX is the
    // arc tangent of -c / d = -0.5, about -0.46.
    quad.setTransformationMatrix(rt::Matrix(1, 0, 0.5, 1, 0, 0));
    EXPECT_EQ(quad.rotation(), 0);
    EXPECT_NEAR(quad.skewX(), std::atan(-0.5), 1e-12);
    EXPECT_EQ(quad.skewY(), 0);
    // Rebuilding from the decomposed values gives the same matrix back.
    quad.setX(1);
    // x ends where it began, so the rebuilt matrix should match the assigned one.
    quad.setX(0);
    expectMatrix(quad.transformationMatrix(), rt::Matrix(1, 0, 0.5, 1, 0, 0));
}

TEST(DisplayObject, BoundsAndSizeFollowRotationAndScale) {
    auto parent = std::make_shared<Sprite>();
    auto quad = parent->addChild(std::make_shared<Quad>(100, 40));
    quad->setRotation(kPi / 2);
    // Width and height are measured in the parent's space, so a quarter turn swaps 100 x 40 into
    // 40 x 100.
    EXPECT_NEAR(quad->width(), 40, 1e-9);
    EXPECT_NEAR(quad->height(), 100, 1e-9);

    quad->setRotation(0);
    // Setting a size changes the scale: 50 / 100 = 0.5. The rotation goes back to 0 first, because
    // it would alter the measured width.
    quad->setWidth(50);
    EXPECT_DOUBLE_EQ(quad->scaleX(), 0.5);

    auto mirrored = parent->addChild(std::make_shared<Quad>(100, 50));
    mirrored->setX(10);
    mirrored->setY(20);
    mirrored->setScaleX(-1);
    // The quad extends left from x = 10 to -90. The bounds still have a positive width and start
    // at the smaller x.
    EXPECT_EQ(mirrored->bounds(), rt::Rectangle(-90, 20, 100, 50));
}

TEST(DisplayObject, MatricesBetweenSpacesOfOneTree) {
    auto root = std::make_shared<Sprite>();
    auto left = root->addChild(std::make_shared<Sprite>());
    auto right = root->addChild(std::make_shared<Sprite>());
    left->setX(10);
    left->setScaleX(2);
    right->setY(30);
    auto leaf = left->addChild(std::make_shared<Quad>(5, 5));
    leaf->setX(1);

    // leaf (0, 0) -> left (1, 0) -> root (12, 0) -> right (12, -30)
    const rt::Point inRight = leaf->getTransformationMatrix(right.get()).transformPoint(rt::Point(0, 0));
    EXPECT_DOUBLE_EQ(inRight.x, 12);
    EXPECT_DOUBLE_EQ(inRight.y, -30);
    // The way back must undo the mapping above, including the scale of 2 on the left branch.
    const rt::Point back = right->getTransformationMatrix(leaf.get()).transformPoint(inRight);
    EXPECT_NEAR(back.x, 0, 1e-12);
    EXPECT_NEAR(back.y, 0, 1e-12);
    // No stage is needed here: global coordinates are those of the topmost object, the root
    // sprite.
    EXPECT_EQ(leaf->localToGlobal(rt::Point(0, 0)), rt::Point(12, 0));
    EXPECT_EQ(leaf->globalToLocal(rt::Point(12, 0)), rt::Point(0, 0));

    Quad stranger(1, 1);
    // The inner handler checks the message and throws the error on, so that the outer macro can
    // still check its type.
    EXPECT_THROW(
        {
            try {
                leaf->getTransformationMatrix(&stranger);
            } catch (const rt::ArgumentError& error) {
                EXPECT_STREQ(error.what(), "Object not connected to target");
                throw;
            }
        },
        rt::ArgumentError);
    // Without a parent there is nothing to climb, so a null target gives the object's own matrix.
    EXPECT_EQ(stranger.getTransformationMatrix(nullptr), stranger.transformationMatrix());
}

TEST(DisplayObject, HitTestIncludesLeftAndTopEdgesOnly) {
    Quad quad(10, 10);
    // A quad 10 wide covers 0 up to but not including 10, so a point on the seam of two adjacent
    // quads hits just one of them.
    EXPECT_EQ(quad.hitTest(rt::Point(0, 0)), &quad);
    EXPECT_EQ(quad.hitTest(rt::Point(10, 5)), nullptr);
    EXPECT_EQ(quad.hitTest(rt::Point(5, 10)), nullptr);

    quad.setTouchable(false);
    // The second argument says that the test is for a touch. Then an untouchable or hidden object
    // is passed over, while a plain geometric test still finds the untouchable one.
    EXPECT_EQ(quad.hitTest(rt::Point(5, 5), true), nullptr);
    EXPECT_EQ(quad.hitTest(rt::Point(5, 5), false), &quad);
    quad.setTouchable(true);
    quad.setVisible(false);
    EXPECT_EQ(quad.hitTest(rt::Point(5, 5), true), nullptr);
}

TEST(DisplayObject, TreeLinksFindBaseRootAndStage) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto top = stage->addChild(std::make_shared<Sprite>());
    auto leaf = top->addChild(std::make_shared<Quad>(1, 1));
    // The root is the stage's direct child on the way up, so that child is its own root.
    EXPECT_EQ(top->root(), top.get());
    EXPECT_EQ(leaf->root(), top.get());
    EXPECT_EQ(leaf->stage(), stage.get());

    top->removeFromParent();
    // Off the stage there is neither root nor stage, but the base is still the topmost ancestor.
    EXPECT_EQ(leaf->root(), nullptr);
    EXPECT_EQ(leaf->stage(), nullptr);
    EXPECT_EQ(leaf->base(), top.get());

    auto inner = top->addChild(std::make_shared<Sprite>());
    // A parent taken from the object's own subtree would close a loop, so the link is refused and
    // the old parent kept.
    EXPECT_THROW(top->setParent(inner.get()), rt::ArgumentError);
    EXPECT_EQ(top->parent(), nullptr);
}

TEST(DisplayObject, AlignPivotUsesOwnBoundsAndRefusesUnknownWords) {
    Quad quad(40, 20);
    // Without arguments both axes are centred: 40 / 2 and 20 / 2.
    quad.alignPivot();
    EXPECT_EQ(quad.pivotX(), 20);
    EXPECT_EQ(quad.pivotY(), 10);
    quad.alignPivot("right", "top");
    EXPECT_EQ(quad.pivotX(), 40);
    EXPECT_EQ(quad.pivotY(), 0);
    try {
        // FAIL() is reached when nothing is thrown; without it the test would pass silently in
        // that case.
        quad.alignPivot("middle", "top");
        FAIL();
    } catch (const rt::ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Invalid horizontal alignment: middle");
    }
}

TEST(DisplayObject, EnterFrameListenersJoinTheStageListWhileOnStage) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto quad = std::make_shared<Quad>(1, 1);
    double received = 0;
    int calls = 0;
    EventListener first = [&](Event& event) {
        ++calls;
        received = event.data().toNumber();
    };
    EventListener second = [&](Event&) { ++calls; };
    quad->addEventListener(Event::ENTER_FRAME, first);
    quad->addEventListener(Event::ENTER_FRAME, second);
    // The listeners exist but the quad is not on the stage, so no frame event arrives.
    stage->advanceTime(0.5);
    EXPECT_EQ(calls, 0);

    stage->addChild(quad);
    stage->advanceTime(0.25);
    EXPECT_EQ(calls, 2);
    // The event's data is the time that was passed to advanceTime().
    EXPECT_EQ(received, 0.25);

    // One ENTER_FRAME listener is left, so the quad must stay on the stage's list: the count goes
    // from 2 to 3, not 4.
    quad->removeEventListener(Event::ENTER_FRAME, first);
    stage->advanceTime(0.1);
    EXPECT_EQ(calls, 3);

    // Clearing the listeners of another type must not take the quad off that list either.
    quad->removeEventListeners("touch");
    stage->advanceTime(0.1);
    EXPECT_EQ(calls, 4);

    stage->removeChild(quad);
    stage->advanceTime(0.1);
    EXPECT_EQ(calls, 4);

    stage->addChild(quad);
    // Called without a type, this drops the listeners of all types, so the frame event stops
    // although the quad is on the stage.
    quad->removeEventListeners();
    stage->advanceTime(0.1);
    EXPECT_EQ(calls, 4);
}

TEST(DisplayObject, RemovedFromStageOfADetachedObjectReachesNobody) {
    Quad quad(1, 1);
    int calls = 0;
    // The listener sits on the very object that sends the event, yet it is not called, because the
    // object has no stage to be removed from.
    quad.addEventListener(Event::REMOVED_FROM_STAGE, EventListener([&](Event&) { ++calls; }));
    quad.dispatchEventWith(Event::REMOVED_FROM_STAGE);
    EXPECT_EQ(calls, 0);
}

} // namespace
