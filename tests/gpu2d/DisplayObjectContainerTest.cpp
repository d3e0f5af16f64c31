/*
 * Exercises the child list of display containers: which events a change of parent sends, which
 * calls are refused, how children are ordered, and how broadcasts, hit tests and bounds walk the
 * tree. Trees are built from Sprite and Quad, with a Stage where stage events matter. The helpers
 * turn results into short text, so a whole event sequence or child order is compared at once. The
 * last test covers the clip rectangle and the flattened flag of Sprite.
 */
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/Event.h"
#include "rt/lang/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using gpu2d::display::DisplayObject;
using gpu2d::display::Quad;
using gpu2d::display::Sprite;
using gpu2d::display::Stage;
using gpu2d::events::Event;
using gpu2d::events::EventListener;
using ::testing::ElementsAre;

// Records "<event> <name>" for the given events on an object.
void recordEvents(DisplayObject& object, std::vector<std::string>& log, std::string name,
                  std::initializer_list<const char*> types) {
    for (const char* type : types)
        object.addEventListener(type, EventListener([&log, name, type](Event& event) {
                                    // ADDED bubbles, so a parent's listener also hears about its
                                    // children. Comparing the two targets keeps just the events
                                    // sent to the object itself.
                                    if (event.currentTarget() == event.target())
                                        log.push_back(std::string(type) + " " + name);
                                }));
}

// Joins the names from back to front, so with one-letter names "bcda" is the child order itself.
std::string names(const Sprite& container) {
    std::string result;
    for (int i = 0; i < container.numChildren(); ++i)
        result += container.getChildAt(i)->name();
    return result;
}

std::shared_ptr<Quad> namedQuad(const std::string& name) {
    auto quad = std::make_shared<Quad>(10, 10);
    quad->setName(name);
    return quad;
}

TEST(DisplayObjectContainer, AddingToAStageAnnouncesTheWholeSubtree) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto group = std::make_shared<Sprite>();
    // The leaf joins before the listeners do, so its own "added" is not in the log.
    auto leaf = group->addChild(std::make_shared<Quad>(5, 5));
    std::vector<std::string> log;
    recordEvents(*group, log, "group",
                 {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE});
    recordEvents(*leaf, log, "leaf",
                 {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE});

    stage->addChild(group);
    // "added" goes to the object that was attached, while "addedToStage" goes down the subtree,
    // parent before child.
    EXPECT_THAT(log, ElementsAre("added group", "addedToStage group", "addedToStage leaf"));

    log.clear();
    auto other = stage->addChild(std::make_shared<Sprite>());
    // Adding a child that already has a parent takes it out of the old one first, so the removal
    // events come before those of the new place. The stage is then left with one child.
    other->addChild(group);
    EXPECT_THAT(log, ElementsAre("removed group", "removedFromStage group", "removedFromStage leaf",
                                 "added group", "addedToStage group", "addedToStage leaf"));
    EXPECT_EQ(group->parent(), other.get());
    EXPECT_EQ(stage->numChildren(), 1);
}

TEST(DisplayObjectContainer, AddedEventBubblesToTheParent) {
    auto parent = std::make_shared<Sprite>();
    int added = 0;
    parent->addEventListener(Event::ADDED, EventListener([&](Event&) { ++added; }));
    parent->addChild(std::make_shared<Quad>(1, 1));
    EXPECT_EQ(added, 1);
}

TEST(DisplayObjectContainer, RefusesCyclesAndBadIndices) {
    auto outer = std::make_shared<Sprite>();
    auto inner = outer->addChild(std::make_shared<Sprite>());
    // Neither the container itself nor one of its ancestors may become its child. The checks after
    // the throws show that no half-made link stays behind.
    EXPECT_THROW(outer->addChild(outer), rt::ArgumentError);
    EXPECT_THROW(inner->addChild(outer), rt::ArgumentError);
    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_EQ(inner->numChildren(), 0);

    // With one child, 0 and 1 are valid places to insert, but 0 is the sole index that can be read
    // or removed.
    EXPECT_THROW(outer->addChildAt(std::make_shared<Quad>(1, 1), 2), rt::RangeError);
    EXPECT_THROW(outer->getChildAt(-1), rt::RangeError);
    EXPECT_THROW(outer->removeChildAt(1), rt::RangeError);
    auto stranger = std::make_shared<Quad>(1, 1);
    EXPECT_THROW(outer->setChildIndex(stranger.get(), 0), rt::ArgumentError);
    // Removing an object that is not a child is no error: it simply comes back.
    EXPECT_EQ(outer->removeChild(stranger), stranger);
}

TEST(DisplayObjectContainer, ReordersSortsAndRemovesChildren) {
    auto container = std::make_shared<Sprite>();
    for (const char* name : {"a", "b", "c", "d"})
        container->addChild(namedQuad(name));

    // "a" is still counted among the four children when the index is checked, so 4 is allowed and
    // means the end.
    container->addChildAt(container->getChildByName("a"), 4);
    EXPECT_EQ(names(*container), "bcda");
    container->swapChildrenAt(0, 3);
    EXPECT_EQ(names(*container), "acdb");
    // Moving "b" from index 3 to 1 shifts "c" and "d" up by one.
    container->setChildIndex(container->getChildByName("b").get(), 1);
    EXPECT_EQ(names(*container), "abcd");

    // Stable: equal keys keep their order.
    container->getChildByName("c")->setX(1);
    container->getChildByName("a")->setX(1);
    // A positive result puts b before a, so this sorts by falling x. "a" and "c" at 1 come before
    // "b" and "d" at 0, and each pair keeps its order.
    container->sortChildren([](const DisplayObject& a, const DisplayObject& b) { return b.x() - a.x(); });
    EXPECT_EQ(names(*container), "acbd");

    // Both ends of the range are included: indices 1 and 2 are "c" and "b".
    container->removeChildren(1, 2);
    EXPECT_EQ(names(*container), "ad");
    container->removeChildren();
    EXPECT_EQ(container->numChildren(), 0);
    // Emptying an empty container must not raise a range error.
    container->removeChildren();
}

TEST(DisplayObjectContainer, BroadcastReachesListenersDepthFirstParentFirst) {
    auto root = std::make_shared<Sprite>();
    // The branch gets no listener, yet the broadcast has to pass through it to reach the leaf.
    auto branch = root->addChild(std::make_shared<Sprite>());
    auto leaf = branch->addChild(namedQuad("leaf"));
    auto sibling = root->addChild(namedQuad("sibling"));
    std::vector<std::string> log;
    for (auto [object, name] : {std::pair<DisplayObject*, const char*>{root.get(), "root"},
                                {leaf.get(), "leaf"},
                                {sibling.get(), "sibling"}})
        object->addEventListener(Event::FLATTEN,
                                 EventListener([&log, name = name](Event&) { log.push_back(name); }));
    root->broadcastEventWith(Event::FLATTEN);
    EXPECT_THAT(log, ElementsAre("root", "leaf", "sibling"));

    // A broadcast goes down the tree, so an event that would also climb it is refused.
    Event bubbling("x", true);
    EXPECT_THROW(root->broadcastEvent(bubbling), rt::ArgumentError);
}

TEST(DisplayObjectContainer, HitTestFindsTheFrontmostChildOrTheTouchGroup) {
    auto root = std::make_shared<Sprite>();
    auto group = root->addChild(std::make_shared<Sprite>());
    auto back = group->addChild(namedQuad("back"));
    auto front = group->addChild(namedQuad("front"));
    front->setX(5);
    // The back quad covers x from 0 to 10 and the front one 5 to 15. Both hold x = 7, and the
    // later child wins; x = 2 lies in the back one alone.
    EXPECT_EQ(root->hitTest(rt::Point(7, 5)), front.get());
    EXPECT_EQ(root->hitTest(rt::Point(2, 5)), back.get());
    EXPECT_EQ(root->hitTest(rt::Point(50, 50)), nullptr);

    // A touch group answers for its children, but just when the test is made for a touch.
    group->setTouchGroup(true);
    EXPECT_EQ(root->hitTest(rt::Point(7, 5), true), group.get());
    EXPECT_EQ(root->hitTest(rt::Point(7, 5), false), front.get());
}

TEST(DisplayObjectContainer, BoundsCoverTheChildrenOrTheOrigin) {
    auto parent = std::make_shared<Sprite>();
    auto empty = parent->addChild(std::make_shared<Sprite>());
    empty->setX(5);
    empty->setY(7);
    // Without children the bounds shrink to a point at the container's own position, given in its
    // parent's space.
    EXPECT_EQ(empty->bounds(), rt::Rectangle(5, 7, 0, 0));

    auto a = empty->addChild(std::make_shared<Quad>(10, 10));
    auto b = empty->addChild(std::make_shared<Quad>(10, 10));
    b->setX(20);
    b->setY(-5);
    // Together the quads span x 0 to 30 and y -5 to 10. Moved by (5, 7), that starts at (5, 2) and
    // measures 30 x 15.
    EXPECT_EQ(empty->bounds(), rt::Rectangle(5, 2, 30, 15));
}

TEST(DisplayObjectContainer, RemovedListenerMovingTheChildStillRemovesIt) {
    auto container = std::make_shared<Sprite>();
    auto first = container->addChild(namedQuad("a"));
    container->addChild(namedQuad("b"));
    // The listener runs while "a" is still a child and moves it from index 0 to 1. An index found
    // before the event would now point at "b", so the removal has to look it up afterwards.
    first->addEventListener(Event::REMOVED,
                            EventListener([&](Event&) { container->setChildIndex(first.get(), 1); }));
    container->removeChild(first);
    EXPECT_EQ(names(*container), "b");
    EXPECT_EQ(first->parent(), nullptr);
}

TEST(Sprite, ClipRectLimitsBoundsAndHits) {
    auto parent = std::make_shared<Sprite>();
    auto sprite = parent->addChild(std::make_shared<Sprite>());
    sprite->addChild(std::make_shared<Quad>(100, 100));
    rt::Rectangle clip(10, 10, 20, 20);
    sprite->setClipRect(clip);
    // The sprite keeps its own copy, so a later change to the caller's rectangle has no effect on
    // it.
    clip.width = 50;
    EXPECT_EQ(sprite->clipRect()->width, 20);
    EXPECT_EQ(sprite->bounds(), rt::Rectangle(10, 10, 20, 20));
    // (5, 5) lies inside the quad but outside the clip rectangle, which cuts off hits as well as
    // bounds.
    EXPECT_EQ(sprite->hitTest(rt::Point(5, 5)), nullptr);
    EXPECT_NE(sprite->hitTest(rt::Point(15, 15)), nullptr);

    EXPECT_FALSE(sprite->isFlattened());
    sprite->flatten();
    EXPECT_TRUE(sprite->isFlattened());
    sprite->unflatten();
    EXPECT_FALSE(sprite->isFlattened());
}

} // namespace
