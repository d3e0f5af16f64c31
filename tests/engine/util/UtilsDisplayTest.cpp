/*
 * Checks the display-tree helpers of Utils against two separate object families, the rt display
 * classes and the gpu2d ones, often with the same tree built twice. Small builders make named
 * sprites and placed quads, and the tests hang them together through addChild, whose result is
 * kept as the handle for later comparisons. A test then calls a helper and reads the outcome back
 * from the tree itself: names, positions, sizes, visibility flags and child counts. Trees are
 * local to a test, so nothing carries over from one to the next.
 */
#include "engine/util/Utils.h"

#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include "rt/NativeDisplaySupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Utils;

std::shared_ptr<rt::Sprite> namedSprite(const std::string& name) {
    auto sprite = rt::Sprite::create();
    sprite->setName(name);
    return sprite;
}

std::shared_ptr<gpu2d::display::Sprite> gpuSprite(const std::string& name = "") {
    auto sprite = std::make_shared<gpu2d::display::Sprite>();
    sprite->setName(name);
    return sprite;
}

std::shared_ptr<gpu2d::display::Quad> gpuQuad(double x, double y, double width, double height) {
    auto quad = std::make_shared<gpu2d::display::Quad>(width, height);
    quad->setX(x);
    quad->setY(y);
    return quad;
}

TEST(UtilsDisplay, GetChildByNameSearchesEachSubtreeBeforeTheNextSibling) {
    auto root = namedSprite("root");
    auto first = root->addChild(namedSprite("a"));
    // The rt addChild result has to be cast back to Sprite before it can take children of its own;
    // the gpu2d one further down needs no cast.
    auto grandchild = std::static_pointer_cast<rt::Sprite>(first)->addChild(namedSprite("b"));
    auto laterChild = root->addChild(namedSprite("b"));
    // Two objects are called "b": one under "a" and one directly under root. The search goes down
    // into "a" before it looks at root's second child, so the deeper one wins.
    EXPECT_EQ(Utils::getChildByName(root.get(), "b"), grandchild);
    // The count covers direct children only, so the "b" inside "a" is left out and the answer is
    // 1, not 2.
    EXPECT_EQ(Utils::childCountByName(root.get(), "b"), 1);
    EXPECT_EQ(Utils::getChildByName(root.get(), "missing"), nullptr);
    // A bare nullptr would not tell the compiler which overload is meant, hence the cast. A null
    // container gives a null result.
    EXPECT_EQ(Utils::getChildByName(static_cast<rt::DisplayObjectContainer*>(nullptr), "b"), nullptr);

    auto gpuRoot = gpuSprite("root");
    auto gpuFirst = gpuRoot->addChild(gpuSprite("a"));
    auto gpuGrandchild = gpuFirst->addChild(gpuSprite("b"));
    gpuRoot->addChild(gpuSprite("b"));
    EXPECT_EQ(Utils::getChildByName(gpuRoot.get(), "b"), gpuGrandchild);
}

TEST(UtilsDisplay, GetChildClipByNameFindsTheTargetItselfButNeverTheEmptyName) {
    auto target = gpuSprite("panel");
    auto unnamed = target->addChild(gpuSprite(""));
    auto inner = gpuSprite("inner");
    auto deep = inner->addChild(gpuSprite("deep"));
    target->addChild(inner);
    EXPECT_EQ(Utils::getChildClipByName(target.get(), ""), nullptr);
    EXPECT_EQ(Utils::getChildClipByName(target.get(), "panel"), target);
    EXPECT_EQ(Utils::getChildClipByName(target.get(), "deep"), deep);
    // Passing false limits the search to direct children, and "deep" sits two levels down, inside
    // "inner".
    EXPECT_EQ(Utils::getChildClipByName(target.get(), "deep", false), nullptr);
    EXPECT_TRUE(Utils::hasChildClip(target.get(), deep.get()));
    EXPECT_FALSE(Utils::hasChildClip(target.get(), deep.get(), false));
    EXPECT_TRUE(Utils::equalsOrContains(target.get(), deep.get()));
    // Containment runs one way: an ancestor contains its descendant, but the descendant does not
    // contain the ancestor.
    EXPECT_FALSE(Utils::equalsOrContains(deep.get(), target.get()));
}

TEST(UtilsDisplay, ParentTypeTestsCountTheTargetOnlyInHasParentType) {
    auto sprite = rt::Sprite::create();
    auto shape = vex::test::filledRect(0, 0, 10, 10);
    sprite->addChild(shape);
    // hasParentType begins with the object itself, so a Shape satisfies it although its only
    // parent is a Sprite. parentIsClass begins at the parent and therefore rejects Shape.
    EXPECT_TRUE((Utils::hasParentType<rt::Shape>(shape.get())));
    EXPECT_FALSE((Utils::parentIsClass<rt::Shape>(shape.get())));
    EXPECT_TRUE((Utils::parentIsClass<rt::Sprite>(shape.get())));
    EXPECT_FALSE((Utils::hasParentType<rt::Shape>(static_cast<rt::DisplayObject*>(nullptr))));
    EXPECT_TRUE(Utils::hasParent(shape.get(), sprite.get()));
    EXPECT_EQ(Utils::getChildByType<rt::Shape>(sprite.get()), shape);
    // The searched container is not a candidate for its own search: it is a Sprite, but its only
    // child is a Shape.
    EXPECT_EQ(Utils::getChildByType<rt::Sprite>(sprite.get()), nullptr);
}

TEST(UtilsDisplay, ResetRegPointMovesChildrenOntoTheOrigin) {
    auto container = rt::Sprite::create();
    container->setX(100);
    container->setY(50);
    auto parent = rt::Sprite::create();
    parent->addChild(container);
    auto child = vex::test::filledRect(0, 0, 40, 20);
    child->setX(-20);
    child->setY(-10);
    container->addChild(child);
    // The child's box runs from (-20, -10) to (20, 10) inside the container. Its top left corner
    // is brought to the origin by adding (20, 10), which puts the child at (0, 0). The container's
    // own position of (100, 50) must not leak into that shift.
    Utils::resetRegPoint(container.get());
    EXPECT_DOUBLE_EQ(child->x(), 0);
    EXPECT_DOUBLE_EQ(child->y(), 0);
    // With true the box is centred on the origin instead: half of 40 by 20 is (20, 10), so the
    // child moves back to (-20, -10).
    Utils::resetRegPoint(container.get(), true);
    EXPECT_DOUBLE_EQ(child->x(), -20);
    EXPECT_DOUBLE_EQ(child->y(), -10);

    auto gpuContainer = gpuSprite();
    auto quad = gpuContainer->addChild(gpuQuad(-20, -10, 40, 20));
    Utils::resetRegPoint(gpuContainer.get());
    EXPECT_DOUBLE_EQ(quad->x(), 0);
    EXPECT_DOUBLE_EQ(quad->y(), 0);
    // An image or quad only turns about its pivot, and only when centred.
    Utils::resetRegPoint(quad.get());
    EXPECT_DOUBLE_EQ(quad->pivotX(), 0);
    Utils::resetRegPoint(quad.get(), true);
    // Half of the quad's 40 by 20 size. The uncentred call before it left the pivot at 0.
    EXPECT_DOUBLE_EQ(quad->pivotX(), 20);
    EXPECT_DOUBLE_EQ(quad->pivotY(), 10);
}

TEST(UtilsDisplay, UniformScaleFitsTheBoxAndMayGrow) {
    auto clip = vex::test::filledSprite(0, 0, 50, 100);
    // The smaller of 200/50 = 4 and 200/100 = 2 is used, so the clip doubles to 100 by 200 and
    // keeps its proportions. The same pointer comes back.
    EXPECT_EQ(Utils::uniformScale(200, 200, rt::Value::null(), clip.get()), clip.get());
    EXPECT_NEAR(clip->width(), 100, 1e-9);
    EXPECT_NEAR(clip->height(), 200, 1e-9);
    EXPECT_EQ(Utils::uniformScale(10, 10, rt::Value::null(), static_cast<rt::DisplayObject*>(nullptr)),
              nullptr);

    auto gpuClip = gpuSprite();
    auto quad = gpuClip->addChild(gpuQuad(-20, -10, 40, 20));
    auto options = rt::Object::create();
    options->set("reset", rt::Value(true));
    // The scale is min(80/40, 80/20) = 2, which gives 80 by 40. In the parent's units the left
    // edge is then at -40 and the top at -20. Taking those from the child's -20 and -10 yields 20
    // and 10.
    Utils::uniformScale(80, 80, rt::Value(options), gpuClip.get());
    EXPECT_NEAR(gpuClip->width(), 80, 1e-9);
    EXPECT_NEAR(gpuClip->height(), 40, 1e-9);
    // Re-registered after scaling: the offset is taken in the parent's space (twice the child's units).
    EXPECT_NEAR(quad->x(), 20, 1e-9);
    EXPECT_NEAR(quad->y(), 10, 1e-9);
}

TEST(UtilsDisplay, RemoveChildrenRemovesLastToFirstAndStopsPastTheMaximum) {
    const auto filled = [](int count) {
        auto container = rt::Sprite::create();
        for (int i = 0; i < count; ++i)
            container->addChild(rt::Sprite::create());
        return container;
    };
    auto container = filled(3);
    try {
        // Three children against a limit of 2: the third removal passes the limit and raises the
        // error, so the container is already empty when the error arrives.
        Utils::removeChildren(container.get(), 2);
        // FAIL leaves the test by returning, not by throwing an rt::Error, so the handler below
        // cannot swallow it.
        FAIL() << "no error past the maximum";
    } catch (const rt::Error& error) {
        // rfind with position 0 can match only at the start, which makes this a prefix test;
        // whatever follows the prefix in the message is left open.
        EXPECT_EQ(std::string(error.what()).rfind("Utils.removeChildren: Hit max remove count of 2", 0), 0u);
    }
    EXPECT_EQ(container->numChildren(), 0);
    auto unlimited = filled(5);
    // A maximum of 0 means no limit, not that nothing may be removed.
    EXPECT_NO_THROW(Utils::removeChildren(unlimited.get(), 0));
    EXPECT_EQ(unlimited->numChildren(), 0);

    auto gpuContainer = gpuSprite();
    for (int i = 0; i < 3; ++i)
        gpuContainer->addChild(gpuSprite());
    EXPECT_THROW(Utils::removeChildren(gpuContainer.get(), 2), rt::Error);
    EXPECT_EQ(gpuContainer->numChildren(), 0);
}

TEST(UtilsDisplay, SafeRemovalAndRemoveChildOnlyTouchContainedChildren) {
    auto container = rt::Sprite::create();
    auto child = container->addChild(rt::Sprite::create());
    auto stranger = rt::Sprite::create();
    EXPECT_FALSE(Utils::removeChild(container.get(), stranger.get()));
    EXPECT_TRUE(Utils::removeChild(container.get(), child.get()));
    // The result tells whether something was removed, so repeating the call on a child that has
    // already left gives false.
    EXPECT_FALSE(Utils::removeChild(container.get(), child.get()));
    container->addChild(child);
    Utils::safeRemovaleOfDisplayObject(child.get());
    // The repeat is deliberate: by now the child has no parent, and the call must still be
    // harmless.
    Utils::safeRemovaleOfDisplayObject(child.get());
    EXPECT_EQ(child->parent(), nullptr);

    auto list = rt::Array::of({rt::Value(1), rt::Value(2), rt::Value(1)});
    Utils::removeElement(rt::Value(list), rt::Value(1));
    EXPECT_EQ(list->join(), "2,1");
    EXPECT_NO_THROW(Utils::removeElement(rt::Value("not a list"), rt::Value(1)));
}

TEST(UtilsDisplay, VisibilityHelpersFollowTheirRules) {
    auto root = gpuSprite();
    auto leaf = root->addChild(gpuQuad(0, 0, 1, 1));
    auto branch = root->addChild(gpuSprite());
    auto twig = branch->addChild(gpuQuad(0, 0, 1, 1));
    // Only the direct child that is a sprite is hidden. The quad beside it stays visible, and twig
    // keeps its own flag although its parent is now hidden.
    Utils::hideChildren(root.get());
    EXPECT_TRUE(leaf->visible());
    EXPECT_FALSE(branch->visible());
    EXPECT_TRUE(twig->visible());
    Utils::showChildAndParents(twig.get());
    EXPECT_TRUE(branch->visible());

    auto outsider = gpuQuad(0, 0, 1, 1);
    outsider->setVisible(false);
    // Being on the keep list does not protect an ancestor: branch is hidden even though twig,
    // inside it, is kept. Outsider is not under root, so listing it does not turn its flag back
    // on.
    Utils::hideAllChildrenExcept(*root, {twig.get(), outsider.get()});
    EXPECT_FALSE(leaf->visible());
    EXPECT_FALSE(branch->visible());
    EXPECT_TRUE(twig->visible());
    EXPECT_FALSE(outsider->visible());
    // Hiding works on flags alone; the children stay attached and in their order.
    EXPECT_EQ(root->getChildIndex(branch.get()), 1);

    EXPECT_FALSE(Utils::isWithinBoundsOf(outsider.get(), root.get()));
}

TEST(UtilsDisplay, TreeDumpWritesOneIndentedLinePerObject) {
    auto root = namedSprite("root");
    auto child = root->addChild(namedSprite("child"));
    child->setX(5);
    std::vector<std::string> lines;
    auto parameters = rt::Object::create();
    parameters->set("xy", rt::Value(true));
    parameters->set("visibility", rt::Value(true));
    // The dump hands its text to this callback one line at a time, as the first argument. The
    // lambda captures the local vector by reference, so it must not outlive the test.
    parameters->set("writeLine", rt::Value(std::make_shared<rt::Function>(
                                     [&](const std::vector<rt::Value>& arguments) {
                                         lines.push_back(arguments.at(0).toString());
                                         return rt::Value();
                                     },
                                     1)));
    Utils::traceChildrenNative(root.get(), "", rt::Value(parameters));
    // An ASSERT is used because the lines are indexed next; going on with fewer than two would
    // read past the end.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[[object Sprite] root VISIBLE  X: 0 Y: 0]");
    // One level of depth adds three spaces in front of the line.
    EXPECT_EQ(lines[1], "   [[object Sprite] child VISIBLE  X: 5 Y: 0]");
}

} // namespace
