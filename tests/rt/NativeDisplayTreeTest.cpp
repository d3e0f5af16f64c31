/*
 * Checks the display tree: child lists and their errors, events, bounds, coordinate conversion,
 * hit tests, filters and masks. Most tests build a small tree of sprites and filled rectangles and
 * compare it with numbers that can be worked out by hand. A stage is created just where a test
 * needs stage events or point tests; the others work on detached objects. The last tests guard
 * object graphs that could loop or dangle, namely masks in a ring and a child that outlives its
 * container.
 */
#include "rt/lang/Error.h"
#include "rt/platform/NativeStage.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/display/Bitmap.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/filters/GlowFilter.h"

#include "NativeDisplaySupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using rt::Rectangle;
using rt::Sprite;
using ::testing::ElementsAre;
using vex::test::filledRect;

// The tolerance is needed because a quarter turn goes through sine and cosine, which leave tiny
// remainders where the exact result would be 0. Each failure prints the whole rectangle, not just
// the side that differs.
void expectRect(const Rectangle& actual, const Rectangle& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << actual.toString();
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << actual.toString();
    EXPECT_NEAR(actual.width, expected.width, 1e-9) << actual.toString();
    EXPECT_NEAR(actual.height, expected.height, 1e-9) << actual.toString();
}

// N of "instanceN"; 0 for any other name.
int instanceNumber(const std::string& name) {
    const std::string prefix = "instance";
    // The name must be longer than the prefix, so at least one digit is there for stoi, which
    // would throw on an empty rest. "instance12" gives 12, while "instance" or "instance1a"
    // records a failure and gives 0.
    const bool isInstanceName = name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
                                name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
    EXPECT_TRUE(isInstanceName) << name;
    return isInstanceName ? std::stoi(name.substr(prefix.size())) : 0;
}

TEST(NativeDisplayTree, UnnamedObjectsGetDistinctInstanceNames) {
    auto first = rt::Shape::create();
    auto second = Sprite::create();
    auto third = rt::Bitmap::create();
    // Shapes, sprites and bitmaps draw from one counter. Only differences are compared, because
    // the starting number depends on how many objects were created earlier in the same process.
    EXPECT_EQ(instanceNumber(second->name()), instanceNumber(first->name()) + 1);
    EXPECT_EQ(instanceNumber(third->name()), instanceNumber(second->name()) + 1);
    third->setName("portrait");
    EXPECT_EQ(third->name(), "portrait");
    EXPECT_EQ(second->toString(), "[object Sprite]");
}

TEST(NativeDisplayTree, ChildListKeepsOrderAndLooksUp) {
    auto parent = Sprite::create();
    auto a = filledRect(0, 0, 1, 1);
    auto b = Sprite::create();
    auto c = filledRect(0, 0, 1, 1);
    auto grandchild = filledRect(0, 0, 1, 1);
    a->setName("a");
    b->setName("b");
    c->setName("c");
    parent->addChild(a);
    parent->addChild(c);
    // Inserting at 1 pushes c from 1 to 2, giving a, b, c.
    parent->addChildAt(b, 1);
    b->addChild(grandchild);
    ASSERT_EQ(parent->numChildren(), 3);
    EXPECT_EQ(parent->getChildAt(1), b);
    EXPECT_EQ(parent->getChildIndex(c.get()), 2);
    EXPECT_EQ(parent->getChildByName("c"), c);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    // An object contains itself, and the search goes deeper than direct children.
    EXPECT_TRUE(parent->contains(parent.get()));
    EXPECT_TRUE(parent->contains(grandchild.get()));
    EXPECT_FALSE(b->contains(a.get()));

    // Moving c to the front turns a, b, c into c, a, b; swapping a and b then gives c, b, a.
    parent->setChildIndex(c.get(), 0);
    parent->swapChildren(a.get(), b.get());
    EXPECT_THAT(parent->children(), ElementsAre(c, b, a));
    // Adding a child again moves it to the top.
    parent->addChild(c);
    EXPECT_THAT(parent->children(), ElementsAre(b, a, c));

    auto other = Sprite::create();
    // A child has one parent at a time, so adding it elsewhere also takes it out of its former
    // list.
    other->addChild(a);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_THAT(parent->children(), ElementsAre(b, c));
    EXPECT_EQ(parent->removeChildAt(0), b);
    EXPECT_EQ(b->parent(), nullptr);
    parent->removeChildren();
    EXPECT_EQ(parent->numChildren(), 0);
}

// Every move of one child among five, against removing it and inserting it.
TEST(NativeDisplayTree, SetChildIndexMovesOneChildAndKeepsTheOthersInOrder) {
    constexpr int kCount = 5;
    for (int from = 0; from < kCount; ++from) {
        for (int to = 0; to < kCount; ++to) {
            auto parent = Sprite::create();
            std::vector<std::shared_ptr<rt::DisplayObject>> expected;
            for (int index = 0; index < kCount; ++index)
                expected.push_back(parent->addChild(Sprite::create()));
            auto moving = expected[static_cast<size_t>(from)];
            // Erasing first means that "to" is an index into the list without the moved child.
            // Moving 1 to 3 turns 0 1 2 3 4 into 0 2 3 4 and then 0 2 3 1 4.
            expected.erase(expected.begin() + from);
            expected.insert(expected.begin() + to, moving);
            parent->setChildIndex(moving.get(), to);
            EXPECT_EQ(parent->children(), expected) << from << " to " << to;
        }
    }
}

TEST(NativeDisplayTree, ChildListErrorsCarryTheRuntimeIds) {
    auto parent = Sprite::create();
    auto child = Sprite::create();
    parent->addChild(child);
    auto stranger = filledRect(0, 0, 1, 1);
    // With one child the valid index is 0, except for addChildAt, which also accepts 1, the end of
    // the list. A stranger with index 5 reports 2025 and not 2006, so being a child is checked
    // before the index. Adding an object to itself (2024) and adding an ancestor to its descendant
    // (2150) have separate numbers.
    const std::vector<std::pair<int, std::function<void()>>> cases = {
        {2006, [&] { parent->getChildAt(1); }},
        {2006, [&] { parent->addChildAt(stranger, 2); }},
        {2006, [&] { parent->removeChildAt(-1); }},
        {2025, [&] { parent->removeChild(stranger.get()); }},
        {2025, [&] { parent->setChildIndex(stranger.get(), 0); }},
        {2025, [&] { parent->setChildIndex(stranger.get(), 5); }},
        {2006, [&] { parent->setChildIndex(child.get(), 1); }},
        {2024, [&] { parent->addChild(parent); }},
        {2150, [&] { child->addChild(parent); }},
        {2007, [&] { parent->addChild(nullptr); }},
    };
    for (const auto& [errorId, operation] : cases) {
        try {
            operation();
            ADD_FAILURE() << "no error for case " << errorId;
        } catch (const rt::Error& error) {
            EXPECT_EQ(error.errorID(), errorId) << error.what();
        }
    }
    // None of the refused calls may leave a trace: the stranger was not inserted and the one child
    // is still there.
    EXPECT_EQ(parent->numChildren(), 1);
}

TEST(NativeDisplayTree, AddedAndRemovedEventsReachTheSubtreeOnStage) {
    auto stage = rt::NativeStage::create(100, 100, rt::RecordingContext3D::factory());
    auto container = Sprite::create();
    auto grandchild = filledRect(0, 0, 1, 1);
    // Attached before the listeners exist, so this "added" is not logged.
    container->addChild(grandchild);
    std::vector<std::string> log;
    for (const char* type : {"added", "addedToStage", "removed", "removedFromStage"}) {
        // The suffix tells apart events aimed at the container from those that came up from a
        // child. If "addedToStage" bubbled, the grandchild's event would show up a second time
        // here with the suffix.
        container->addEventListener(type, [&log, type](rt::Event& event) {
            log.push_back(std::string("container ") + type +
                          (event.target() == event.currentTarget() ? "" : " (bubbled)"));
        });
        grandchild->addEventListener(type, [&log, type](rt::Event&) { log.push_back(std::string("grandchild ") + type); });
    }
    // "added" goes to the object that was attached, whereas "addedToStage" is also sent to its
    // descendants, parent first. Removal follows the same pattern.
    stage->addChild(container);
    stage->removeChild(container);
    EXPECT_THAT(log, ElementsAre("container added", "container addedToStage", "grandchild addedToStage",
                                 "container removed", "container removedFromStage", "grandchild removedFromStage"));

    // Off the stage only "added" and "removed" happen, bubbling from the child.
    log.clear();
    auto child = filledRect(0, 0, 1, 1);
    // This child has no listeners of its own, so both log entries come from the container.
    container->addChild(child);
    container->removeChild(child);
    EXPECT_THAT(log, ElementsAre("container added (bubbled)", "container removed (bubbled)"));
}

// The expected rectangle is in the parent's coordinates, after scaling and then rotating the
// rectangle (10, 20, 100, 50).
struct BoundsCase {
    const char* name;
    double rotation;
    double scaleX;
    double scaleY;
    Rectangle expected;
};

TEST(NativeDisplayTree, BoundsFollowRotationAndNegativeScale) {
    // A quarter turn maps (x, y) to (-y, x): y from 20 to 70 becomes x from -70 to -20, and x from
    // 10 to 110 becomes y. In the last case mirroring comes first and the turn second, which
    // together swap x and y and give (20, 10, 50, 100).
    const BoundsCase cases[] = {
        {"plain", 0, 1, 1, Rectangle(10, 20, 100, 50)},
        {"quarter turn", 90, 1, 1, Rectangle(-70, 10, 50, 100)},
        {"mirrored", 0, -1, 1, Rectangle(-110, 20, 100, 50)},
        {"flipped and doubled", 0, 2, -2, Rectangle(20, -140, 200, 100)},
        {"mirrored quarter turn", -90, -1, 1, Rectangle(20, 10, 50, 100)},
    };
    for (const BoundsCase& test : cases) {
        SCOPED_TRACE(test.name);
        auto parent = Sprite::create();
        auto shape = filledRect(10, 20, 100, 50);
        parent->addChild(shape);
        shape->setRotation(test.rotation);
        shape->setScaleX(test.scaleX);
        shape->setScaleY(test.scaleY);
        // The setters' values must read back as given. A mirrored object could also be described
        // by a half turn and a flip of the other axis, so a negative scale must not be turned into
        // a rotation.
        EXPECT_DOUBLE_EQ(shape->scaleX(), test.scaleX);
        EXPECT_DOUBLE_EQ(shape->rotation(), test.rotation);
        expectRect(shape->getBounds(parent.get()), test.expected);
        // In its own coordinates the drawing does not change, whatever its placement.
        expectRect(shape->getBounds(shape.get()), Rectangle(10, 20, 100, 50));
        EXPECT_NEAR(shape->width(), test.expected.width, 1e-9);
        EXPECT_NEAR(parent->height(), test.expected.height, 1e-9);
    }
}

TEST(NativeDisplayTree, StrokesCountInBoundsButNotInRect) {
    auto shape = rt::Shape::create();
    shape->graphics().lineStyle(10, 0x000000);
    shape->graphics().drawRect(0, 0, 100, 50);
    // A line of width 10 is centred on its path and sticks out by 5 on each side: from -5 to 105
    // is 110 wide, and from -5 to 55 is 60 high. getRect measures the path alone.
    expectRect(shape->getBounds(shape.get()), Rectangle(-5, -5, 110, 60));
    expectRect(shape->getRect(shape.get()), Rectangle(0, 0, 100, 50));
    auto circle = rt::Shape::create();
    circle->graphics().beginFill(0);
    circle->graphics().drawCircle(50, 50, 25);
    expectRect(circle->getBounds(nullptr), Rectangle(25, 25, 50, 50));
}

TEST(NativeDisplayTree, SettingWidthAndHeightRescalesTheDrawing) {
    auto shape = filledRect(0, 0, 100, 50);
    // The new scale is the wanted size over the drawing's own size: 200 / 100 = 2 across and 25 /
    // 50 = 0.5 down.
    shape->setWidth(200);
    shape->setHeight(25);
    EXPECT_DOUBLE_EQ(shape->scaleX(), 2);
    EXPECT_DOUBLE_EQ(shape->scaleY(), 0.5);
    shape->setScaleX(-2);
    // Setting the width keeps the sign of the scale, so a mirrored shape stays mirrored: 100 wide
    // gives -1, not 1.
    shape->setWidth(100);
    EXPECT_DOUBLE_EQ(shape->scaleX(), -1);
    // An empty object has nothing to scale.
    auto empty = Sprite::create();
    // With a width of 0 the division has no usable result, so the scale must stay at 1.
    empty->setWidth(50);
    EXPECT_EQ(empty->scaleX(), 1);
    EXPECT_EQ(empty->width(), 0);
}

TEST(NativeDisplayTree, RotationAndMatrixReadBackAsTheRuntimeDoes) {
    auto shape = filledRect(0, 0, 10, 10);
    shape->setRotation(270);
    // Angles read back above -180 and up to 180: 270 becomes -90, and -180 becomes 180.
    EXPECT_DOUBLE_EQ(shape->rotation(), -90);
    shape->setRotation(-180);
    EXPECT_DOUBLE_EQ(shape->rotation(), 180);
    // Scaled by 2 and 3, then turned a quarter.
    shape->transform().setMatrix(rt::Matrix(0, 2, -3, 0, 5, 6));
    EXPECT_NEAR(shape->scaleX(), 2, 1e-12);
    EXPECT_NEAR(shape->scaleY(), 3, 1e-12);
    EXPECT_NEAR(shape->rotation(), 90, 1e-12);
    EXPECT_EQ(shape->x(), 5);
    shape->setAlpha(0.25);
    // Alpha is not stored apart from the colour transform; setting one shows in the other.
    EXPECT_EQ(shape->transform().colorTransform().alphaMultiplier, 0.25);
}

TEST(NativeDisplayTree, PointsConvertThroughNestedPlacements) {
    auto outer = Sprite::create();
    auto inner = Sprite::create();
    outer->addChild(inner);
    outer->setX(100);
    outer->setScaleX(2);
    inner->setY(10);
    inner->setRotation(90);
    // Inner placement applies first: (5, 0) turned by 90 degrees is (0, 5), and moved down by 10
    // is (0, 15). The outer one doubles x, which is 0, and adds 100, giving (100, 15).
    const rt::Point global = inner->localToGlobal(rt::Point(5, 0));
    EXPECT_NEAR(global.x, 100, 1e-9);
    EXPECT_NEAR(global.y, 15, 1e-9);
    const rt::Point back = inner->globalToLocal(global);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(NativeDisplayTree, HitTestPointUsesBoundsOrTheShape) {
    auto stage = rt::NativeStage::create(200, 200, rt::RecordingContext3D::factory());
    auto circle = rt::Shape::create();
    circle->graphics().beginFill(0);
    circle->graphics().drawCircle(50, 50, 50);
    stage->addChild(circle);
    // The point (5, 5) is inside the box from 0 to 100 but about 64 from the centre, beyond the
    // radius of 50. It therefore counts until the third argument asks for the actual shape.
    EXPECT_TRUE(circle->hitTestPoint(5, 5));
    EXPECT_FALSE(circle->hitTestPoint(5, 5, true));
    EXPECT_TRUE(circle->hitTestPoint(50, 50, true));
    EXPECT_FALSE(circle->hitTestPoint(150, 50));
    auto square = filledRect(40, 40, 100, 100);
    // The square was never added to the stage; its box from 40 to 140 overlaps the circle's from 0
    // to 100.
    EXPECT_TRUE(circle->hitTestObject(*square));
}

TEST(NativeDisplayTree, MeasuredBoundsAndPointTestsFollowEveryChangeOfTheDrawing) {
    auto stage = rt::NativeStage::create(400, 400, rt::RecordingContext3D::factory());
    auto shape = rt::Shape::create();
    stage->addChild(shape);
    shape->graphics().beginFill(0);
    shape->graphics().drawRect(0, 0, 10, 10);
    // Measuring before each further change matters: a result remembered from here and not renewed
    // would make the checks below fail.
    expectRect(shape->getBounds(nullptr), Rectangle(0, 0, 10, 10));
    EXPECT_FALSE(shape->hitTestPoint(150, 150, true));
    // Drawn further while the fill is open, then cleared and copied: each change is measured anew.
    shape->graphics().drawRect(140, 140, 20, 20);
    // The box spans both rectangles, from 0 to 160, including the gap between them.
    expectRect(shape->getBounds(nullptr), Rectangle(0, 0, 160, 160));
    EXPECT_TRUE(shape->hitTestPoint(150, 150, true));
    shape->graphics().clear();
    EXPECT_EQ(shape->width(), 0);
    EXPECT_FALSE(shape->hitTestPoint(150, 150, true));
    auto source = filledRect(100, 100, 100, 100);
    shape->graphics().copyFrom(source->graphics());
    expectRect(shape->getBounds(nullptr), Rectangle(100, 100, 100, 100));
    EXPECT_TRUE(shape->hitTestPoint(150, 150, true));
    // A sharp miter joint of a thick line reaches far past the bounds of its path.
    auto wedge = rt::Shape::create();
    stage->addChild(wedge);
    // The ratio of miter length to line width is about 8.06 here, so the limit of 10 lets the
    // point stand. With a limit below that the joint would be cut off and the hit at 270 would be
    // lost.
    wedge->graphics().lineStyle(20, 0, 1, false, "normal", "none", "miter", 10);
    // Its tip lies about 80 pixels past the corner at (200, 310) (8 half widths, under cairo's limit).
    wedge->graphics().moveTo(0, 285);
    wedge->graphics().lineTo(200, 310);
    wedge->graphics().lineTo(0, 335);
    // The tip ends near x = 280: 270 is still inside it and 300 is past it, while the path itself
    // stops at 200.
    EXPECT_TRUE(wedge->hitTestPoint(270, 310, true));
    EXPECT_FALSE(wedge->hitTestPoint(300, 310, true));
}

TEST(NativeDisplayTree, FiltersAreCopiedWhenAssigned) {
    auto shape = filledRect(0, 0, 10, 10);
    auto glow = rt::GlowFilter::create(0x00FF00);
    shape->setFilters({glow});
    // Changing the assigned filter must not reach the shape, and neither must changing one read
    // back from it, so copies are made in both directions.
    glow->setColor(0x0000FF);
    auto kept = std::dynamic_pointer_cast<rt::GlowFilter>(shape->filters().at(0));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->color(), 0x00FF00u);
    kept->setColor(0xFF0000);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::GlowFilter>(shape->filters().at(0))->color(), 0x00FF00u);
    shape->setFilters({});
    EXPECT_EQ(shape->filterCount(), 0u);
}

} // namespace

namespace {

// Masks that mask each other round, directly or through a parent: a change
// still returns, and still marks every object of the ring changed.
TEST(NativeDisplayTree, MasksThatMaskEachOtherRoundStillTakeAChange) {
    for (size_t ring : {2u, 3u, 5u}) {
        std::vector<std::shared_ptr<Sprite>> sprites;
        for (size_t i = 0; i < ring; ++i)
            sprites.push_back(Sprite::create());
        // The modulo closes the ring: with three sprites, 0 is masked by 1, 1 by 2 and 2 by 0.
        for (size_t i = 0; i < ring; ++i)
            sprites[i]->setMask(sprites[(i + 1) % ring]);
        std::vector<uint64_t> before;
        // The revisions are taken after the masks are set, so any rise below comes from the move
        // alone.
        for (const auto& sprite : sprites)
            before.push_back(sprite->subtreeRevision());
        // The change has to travel round the ring to each sprite and stop when it comes back to
        // the first, or this call would never return.
        sprites[0]->setX(5);
        for (size_t i = 0; i < ring; ++i)
            EXPECT_GT(sprites[i]->subtreeRevision(), before[i]) << ring << " " << i;
        // Taking the masks off opens the ring before the sprites are released.
        for (const auto& sprite : sprites)
            sprite->setMask(nullptr);
    }
    // A child and its parent masking each other.
    auto parent = Sprite::create();
    auto child = Sprite::create();
    parent->addChild(child);
    // Here the loop runs over two kinds of link, the mask and the parent, so following just one of
    // them would not find it.
    parent->setMask(child);
    child->setMask(parent);
    child->setY(3);
    parent->setY(4);
    EXPECT_EQ(child->y(), 3);
    child->setMask(nullptr);
    parent->setMask(nullptr);
}

TEST(NativeDisplayTree, AChildKeptPastItsContainerHasNoParent) {
    auto child = Sprite::create();
    auto outer = Sprite::create();
    {
        auto parent = Sprite::create();
        outer->addChild(parent);
        parent->addChild(child);
        // After this the local pointer is the container's last owner, so the container is
        // destroyed at the end of the block while the test still holds the child.
        outer->removeChild(parent.get());
    }
    // The container must clear its children's parent link as it goes, since the child outlives it.
    EXPECT_EQ(child->parent(), nullptr);
    // Moving it walks no freed ancestor.
    child->setX(5);
    EXPECT_EQ(child->x(), 5);
}

} // namespace
