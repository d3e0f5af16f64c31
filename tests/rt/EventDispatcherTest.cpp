/*
 * Checks event dispatch through a parent chain, listener bookkeeping and the scoped listener
 * handle. Events are dispatched on a node, travel down from the root, reach the target and, if
 * they bubble, climb back up; listeners write to strings, counters or journals that are compared
 * afterwards. Several tests change the listener list or destroy objects in the middle of a
 * dispatch, which pins down that a dispatch works on a snapshot of the listeners. The static call
 * list of the node type is shared between tests, so it is cleared before it is checked.
 */
#include "rt/events/EventDispatcher.h"
#include "rt/app/Log.h"
#include "rt/events/ScopedListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using rt::Event;
using rt::EventPhase;

// A dispatcher with a parent, as display objects have.
class Node : public rt::EventDispatcher {
public:
    // The parent is a plain pointer that is not owned, so a parent has to outlive its children for
    // as long as events are dispatched on them.
    explicit Node(std::string name, Node* parent = nullptr) : m_Name(std::move(name)), m_Parent(parent) {}
    rt::EventDispatcher* eventParent() const override { return m_Parent; }
    const std::string& name() const { return m_Name; }

    void record(Event& event) { s_Calls.push_back(m_Name); }
    // Static so that a test can still look at the calls after the node itself has been destroyed.
    // Entries survive from one test to the next unless cleared.
    static std::vector<std::string> s_Calls;

private:
    std::string m_Name;
    Node* m_Parent;
};
std::vector<std::string> Node::s_Calls;

const char* phaseName(EventPhase phase) {
    switch (phase) {
    case EventPhase::Capturing:
        return "capture";
    case EventPhase::AtTarget:
        return "target";
    case EventPhase::Bubbling:
        return "bubble";
    case EventPhase::None:
        break;
    }
    return "none";
}

// root > middle > leaf, every node listening in both phases and writing
// "node:phase" into the journal.
class ThreeLevels : public ::testing::Test {
protected:
    void SetUp() override {
        for (Node* node : {&root, &middle, &leaf}) {
            for (bool useCapture : {true, false}) {
                node->addEventListener(
                    "ping",
                    [this, node](Event& event) {
                        // The target stays the leaf on the whole route, while currentTarget
                        // follows the node whose listeners are running.
                        EXPECT_EQ(event.target(), &leaf);
                        EXPECT_EQ(event.currentTarget(), node);
                        journal.push_back(node->name() + ":" + phaseName(event.eventPhase()));
                    },
                    useCapture);
            }
        }
    }

    // Declared parents first: each child takes the address of the node above it, and destruction
    // in reverse order removes children before their parents.
    Node root{"root"};
    Node middle{"middle", &root};
    Node leaf{"leaf", &middle};
    std::vector<std::string> journal;
};

TEST_F(ThreeLevels, BubblingEventRunsCaptureTargetAndBubblePhasesInOrder) {
    Event event("ping", true);
    EXPECT_TRUE(leaf.dispatchEvent(event));
    // The target's own capture listener does not run.
    EXPECT_EQ(journal, (std::vector<std::string>{"root:capture", "middle:capture", "leaf:target",
                                                 "middle:bubble", "root:bubble"}));
    EXPECT_EQ(event.target(), &leaf);
    EXPECT_EQ(event.currentTarget(), nullptr);
    EXPECT_EQ(event.eventPhase(), EventPhase::None);
}

TEST_F(ThreeLevels, NonBubblingEventStopsAtTheTarget) {
    Event event("ping");
    leaf.dispatchEvent(event);
    EXPECT_EQ(journal, (std::vector<std::string>{"root:capture", "middle:capture", "leaf:target"}));
}

TEST_F(ThreeLevels, StopPropagationFinishesTheCurrentNode) {
    // Priority 1 puts this listener ahead of the fixture's own on the same node. That one still
    // runs and writes "middle:bubble"; the root's bubble step is what gets lost.
    middle.addEventListener(
        "ping", [](Event& event) { event.stopPropagation(); }, false, 1);
    Event event("ping", true);
    leaf.dispatchEvent(event);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"root:capture", "middle:capture", "leaf:target", "middle:bubble"}));
}

TEST_F(ThreeLevels, StopImmediatePropagationSkipsTheNodesOtherListeners) {
    // Again ahead of the fixture's listener, but now that listener is cut off too, so the journal
    // ends at the leaf.
    middle.addEventListener(
        "ping", [](Event& event) { event.stopImmediatePropagation(); }, false, 1);
    Event event("ping", true);
    leaf.dispatchEvent(event);
    EXPECT_EQ(journal, (std::vector<std::string>{"root:capture", "middle:capture", "leaf:target"}));
}

TEST_F(ThreeLevels, WillTriggerLooksAtParents) {
    // The new node has no listeners of its own; the root's "ping" listeners are what willTrigger
    // finds.
    Node lone("lone", &root);
    EXPECT_FALSE(lone.hasEventListener("ping"));
    EXPECT_TRUE(lone.willTrigger("ping"));
    EXPECT_FALSE(lone.willTrigger("pong"));
}

TEST(EventDispatcher, HigherPriorityRunsFirstAndEqualPrioritiesInRegistrationOrder) {
    rt::EventDispatcher dispatcher;
    std::string order;
    dispatcher.addEventListener(
        "x", [&](Event&) { order += 'a'; }, false, 0);
    dispatcher.addEventListener(
        "x", [&](Event&) { order += 'b'; }, false, 5);
    dispatcher.addEventListener(
        "x", [&](Event&) { order += 'c'; }, false, 0);
    dispatcher.addEventListener(
        "x", [&](Event&) { order += 'd'; }, false, -3);
    dispatcher.addEventListener(
        "x", [&](Event&) { order += 'e'; }, false, 5);
    Event event("x");
    dispatcher.dispatchEvent(event);
    // Priority 5 gives b then e, priority 0 gives a then c, and priority -3 gives d last.
    EXPECT_EQ(order, "beacd");
}

TEST(EventDispatcher, PreventDefaultWorksOnCancelableEventsOnly) {
    struct Case {
        bool isCancelable;
        bool expectedResult;
    };
    for (const Case& test : {Case{true, false}, Case{false, true}}) {
        rt::EventDispatcher dispatcher;
        dispatcher.addEventListener("x", [](Event& event) { event.preventDefault(); });
        Event event("x", false, test.isCancelable);
        // dispatchEvent returns false when the default was prevented. On an event that is not
        // cancelable the preventDefault call has no effect, so the result stays true.
        EXPECT_EQ(dispatcher.dispatchEvent(event), test.expectedResult);
        EXPECT_EQ(event.isDefaultPrevented(), !test.expectedResult);
    }
}

TEST(EventDispatcher, AddingAnIdenticalListenerAgainIsIgnored) {
    rt::EventDispatcher dispatcher;
    auto node = std::make_shared<Node>("n");
    const rt::ListenerId first = dispatcher.addEventListener("x", rt::bind(node.get(), &Node::record));
    // Priority is not part of a listener's identity: asking for priority 9 returns the existing id
    // instead of adding an entry.
    EXPECT_EQ(dispatcher.addEventListener("x", rt::bind(node.get(), &Node::record), false, 9), first);
    // The capture flag makes a separate registration.
    EXPECT_NE(dispatcher.addEventListener("x", rt::bind(node.get(), &Node::record), true), first);
    EXPECT_EQ(dispatcher.listenerCount(), 2u);

    Node::s_Calls.clear();
    Event event("x");
    dispatcher.dispatchEvent(event);
    // Two registrations exist, but the dispatcher is itself the target and the capture listener
    // does not run there, which leaves one call.
    EXPECT_EQ(Node::s_Calls.size(), 1u);
}

TEST(EventDispatcher, RemovesListenersByIdentityAndById) {
    rt::EventDispatcher dispatcher;
    auto node = std::make_shared<Node>("n");
    int lambdaCalls = 0;
    dispatcher.addEventListener("x", rt::bind(node.get(), &Node::record));
    const rt::ListenerId lambdaId = dispatcher.addEventListener("x", [&](Event&) { ++lambdaCalls; });

    // Removal has to name the same capture flag as the registration; with the wrong flag nothing
    // is removed and the result is false.
    EXPECT_FALSE(dispatcher.removeEventListener("x", rt::bind(node.get(), &Node::record), true));
    EXPECT_TRUE(dispatcher.removeEventListener("x", rt::bind(node.get(), &Node::record)));
    EXPECT_TRUE(dispatcher.removeEventListener(lambdaId));
    EXPECT_FALSE(dispatcher.removeEventListener(lambdaId));
    EXPECT_FALSE(dispatcher.hasEventListener("x"));

    Event event("x");
    dispatcher.dispatchEvent(event);
    EXPECT_EQ(lambdaCalls, 0);
}

TEST(EventDispatcher, ListenerAddedDuringDispatchWaitsForTheNextDispatch) {
    rt::EventDispatcher dispatcher;
    int lateCalls = 0;
    // This listener adds another one on each dispatch. The first dispatch adds one that must wait;
    // the second runs that one and adds a further one that waits in turn, so lateCalls ends at 1.
    dispatcher.addEventListener("x", [&](Event&) {
        dispatcher.addEventListener(
            "x", [&](Event&) { ++lateCalls; }, false, -1);
    });
    Event first("x");
    dispatcher.dispatchEvent(first);
    EXPECT_EQ(lateCalls, 0);
    Event second("x");
    dispatcher.dispatchEvent(second);
    EXPECT_EQ(lateCalls, 1);
}

TEST(EventDispatcher, ListenerRemovedDuringDispatchStillRunsInThatDispatch) {
    rt::EventDispatcher dispatcher;
    int removedCalls = 0;
    rt::ListenerId removedId = rt::kNoListener;
    // Captures removedId by reference because the id is not known until the next statement
    // registers the second listener.
    dispatcher.addEventListener("x", [&](Event&) { dispatcher.removeEventListener(removedId); });
    removedId = dispatcher.addEventListener("x", [&](Event&) { ++removedCalls; });
    Event first("x");
    dispatcher.dispatchEvent(first);
    EXPECT_EQ(removedCalls, 1);
    Event second("x");
    dispatcher.dispatchEvent(second);
    EXPECT_EQ(removedCalls, 1);
}

TEST(EventDispatcher, ListenerOfADestroyedObjectIsSkippedAndDropped) {
    rt::EventDispatcher dispatcher;
    auto node = std::make_shared<Node>("gone");
    dispatcher.addEventListener("x", rt::bind(node.get(), &Node::record));
    node.reset();
    Node::s_Calls.clear();
    Event event("x");
    dispatcher.dispatchEvent(event);
    EXPECT_TRUE(Node::s_Calls.empty());
    // Dispatching is what drops the dead entry: the listener was still registered when its object
    // went away.
    EXPECT_FALSE(dispatcher.hasEventListener("x"));
}

TEST(EventDispatcher, ListenerMayDestroyTheTargetDuringDispatch) {
    auto parent = std::make_shared<Node>("parent");
    auto child = std::make_shared<Node>("child", parent.get());
    int laterCalls = 0;
    child->addEventListener("x", [&](Event&) { child.reset(); });
    child->addEventListener(
        "x", [&](Event&) { ++laterCalls; }, false, -1);
    parent->addEventListener("x", [&](Event& event) {
        // The child is gone by the time the event bubbles to the parent, so the event reports a
        // null target rather than a stale pointer.
        EXPECT_EQ(event.target(), nullptr);
        ++laterCalls;
    });
    Event event("x", true);
    EXPECT_TRUE(child->dispatchEvent(event));
    // The snapshot still runs (its lambda outlives the node); bubbling goes on.
    EXPECT_EQ(laterCalls, 2);
}

TEST(EventDispatcher, RedispatchingAnEventSendsAClone) {
    rt::EventDispatcher first;
    rt::EventDispatcher second;
    const Event* received = nullptr;
    second.addEventListener("x", [&](Event& event) {
        // The address is kept for comparison alone. It must not be dereferenced after the
        // dispatch, since the clone need not live that long.
        received = &event;
        EXPECT_EQ(event.target(), &second);
    });
    // Forwarding from a listener, as a relay does.
    first.addEventListener("x", [&](Event& event) { second.dispatchEvent(event); });
    Event original("x");
    first.dispatchEvent(original);
    ASSERT_NE(received, nullptr);
    EXPECT_NE(received, &original);
    // Had the original been sent on, its target would now be the second dispatcher.
    EXPECT_EQ(original.target(), &first);
}

TEST(EventDispatcher, EventToStringNamesTypeFlagsAndPhase) {
    Event event("complete", true, false);
    EXPECT_EQ(event.toString(), "[Event type=\"complete\" bubbles=true cancelable=false eventPhase=0]");
    EXPECT_EQ(static_cast<int>(EventPhase::Bubbling), 3);
}

TEST(ScopedListener, RemovesItsListenerWhenDestroyed) {
    rt::EventDispatcher dispatcher;
    int calls = 0;
    {
        rt::ScopedListener scoped(dispatcher, "x", [&](Event&) { ++calls; });
        // Moving hands the registration over, so the moved-from handle must not remove it when
        // both leave the scope.
        rt::ScopedListener moved = std::move(scoped);
        EXPECT_FALSE(scoped.isActive());
        EXPECT_TRUE(moved.isActive());
        Event event("x");
        dispatcher.dispatchEvent(event);
    }
    EXPECT_FALSE(dispatcher.hasEventListener("x"));
    EXPECT_EQ(calls, 1);
}

TEST(ScopedListener, OutlivingItsDispatcherIsHarmless) {
    rt::ScopedListener scoped;
    {
        auto dispatcher = std::make_shared<rt::EventDispatcher>();
        // The dispatcher dies at the end of this scope while the handle lives on. The handle
        // notices by itself, and reset() must then do nothing.
        scoped = rt::ScopedListener(*dispatcher, "x", [](Event&) {});
        EXPECT_TRUE(scoped.isActive());
    }
    EXPECT_FALSE(scoped.isActive());
    scoped.reset();
}

TEST(ScopedListener, ReleaseKeepsTheListenerRegistered) {
    rt::EventDispatcher dispatcher;
    rt::ListenerId id = rt::kNoListener;
    {
        rt::ScopedListener scoped(dispatcher, "x", [](Event&) {});
        // After release() the caller is responsible for the listener: the handle's destructor
        // leaves it registered, and the returned id is the means to remove it.
        id = scoped.release();
    }
    EXPECT_TRUE(dispatcher.hasEventListener("x"));
    EXPECT_TRUE(dispatcher.removeEventListener(id));
}

} // namespace
