/*
 * Checks how events are delivered: which listeners run, in what order, how far a bubbling event
 * climbs, and what is left in the event afterwards. Plain dispatchers serve where no tree is
 * needed, and nested sprites give the bubbling test its parents. Most tests let listeners write to
 * a log or counter and compare it after the dispatch returns, so delivery has to be finished by
 * then. The last tests cover the event pool and the text and data of event subclasses.
 */
#include "gpu2d/events/EventDispatcher.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/KeyboardEvent.h"
#include "gpu2d/events/ResizeEvent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using gpu2d::display::Sprite;
using gpu2d::events::Event;
using gpu2d::events::EventDispatcher;
using gpu2d::events::EventListener;
using ::testing::ElementsAre;

TEST(EventDispatcher, SameListenerAddedTwiceIsCalledOnce) {
    auto dispatcher = std::make_shared<EventDispatcher>();
    int calls = 0;
    // Kept in a variable because the second registration and the removal must both present the
    // same listener.
    EventListener listener = [&](Event&) { ++calls; };
    dispatcher->addEventListener("ping", listener);
    dispatcher->addEventListener("ping", listener);
    dispatcher->dispatchEventWith("ping");
    EXPECT_EQ(calls, 1);
    dispatcher->removeEventListener("ping", listener);
    // One removal is enough, which shows that the duplicate was never stored.
    EXPECT_FALSE(dispatcher->hasEventListener("ping"));
}

TEST(EventDispatcher, ListenersChangedDuringDispatchTakeEffectNextTime) {
    auto dispatcher = std::make_shared<EventDispatcher>();
    std::vector<std::string> log;
    EventListener second = [&](Event&) { log.push_back("second"); };
    EventListener added = [&](Event&) { log.push_back("added"); };
    EventListener first = [&](Event&) {
        log.push_back("first");
        // The running dispatch keeps the listeners it started with. So "second" is still called
        // although it is gone from the list, and "added" waits for the next dispatch.
        dispatcher->removeEventListener("ping", second);
        dispatcher->addEventListener("ping", added);
    };
    dispatcher->addEventListener("ping", first);
    dispatcher->addEventListener("ping", second);

    dispatcher->dispatchEventWith("ping");
    EXPECT_THAT(log, ElementsAre("first", "second"));
    log.clear();
    dispatcher->dispatchEventWith("ping");
    EXPECT_THAT(log, ElementsAre("first", "added"));
}

TEST(EventDispatcher, BubblingEventClimbsTheTreeAndStopsWhereAsked) {
    auto grandparent = std::make_shared<Sprite>();
    auto parent = grandparent->addChild(std::make_shared<Sprite>());
    auto child = parent->addChild(std::make_shared<Sprite>());
    std::vector<std::string> log;
    auto record = [&](const char* name) {
        return EventListener([&log, name](Event&) { log.push_back(name); });
    };
    child->addEventListener("bubble", record("child"));
    parent->addEventListener("bubble", record("parent"));
    grandparent->addEventListener("bubble", record("grandparent"));

    Event plain("bubble", true);
    child->dispatchEvent(plain);
    EXPECT_THAT(log, ElementsAre("child", "parent", "grandparent"));
    // Climbing changes the current target but not the target, which stays the object that sent the
    // event.
    EXPECT_EQ(plain.target(), child.get());

    log.clear();
    // stopPropagation() ends the climb after the current object: the parent's remaining listener
    // still runs, but the grandparent hears nothing.
    parent->addEventListener("bubble", EventListener([](Event& event) { event.stopPropagation(); }));
    parent->addEventListener("bubble", record("parent again"));
    Event stopped("bubble", true);
    child->dispatchEvent(stopped);
    EXPECT_THAT(log, ElementsAre("child", "parent", "parent again"));

    log.clear();
    Event immediate("bubble", true);
    // stopImmediatePropagation() also skips the later listeners of the same object. "child" is
    // logged because its listener was added earlier; "child again" and the ancestors are not
    // reached.
    child->addEventListener("bubble", EventListener([](Event& event) { event.stopImmediatePropagation(); }));
    child->addEventListener("bubble", record("child again"));
    child->dispatchEvent(immediate);
    EXPECT_THAT(log, ElementsAre("child"));
}

TEST(EventDispatcher, EventWithoutListenersKeepsItsTarget) {
    auto dispatcher = std::make_shared<EventDispatcher>();
    Event event("nobody");
    dispatcher->dispatchEvent(event);
    // With no listener and no bubbling there is nobody to deliver to, so the event is left
    // untouched. A bubbling one gets its target even here.
    EXPECT_EQ(event.target(), nullptr);

    Event bubbling("bubble", true);
    dispatcher->dispatchEvent(bubbling);
    EXPECT_EQ(bubbling.target(), dispatcher.get());
}

TEST(EventDispatcher, PooledEventsAreResetForReuse) {
    std::shared_ptr<Event> event = Event::fromPool("first", true, 7);
    event->stopImmediatePropagation();
    // The plain address serves to recognise the object when the pool hands it out again.
    Event* address = event.get();
    Event::toPool(std::move(event));

    std::shared_ptr<Event> reused = Event::fromPool("second", false, "data");
    EXPECT_EQ(reused.get(), address);
    // Type, bubbling and data come from the new request, and both stop flags must be cleared;
    // otherwise the reused event would end its next dispatch early.
    EXPECT_EQ(reused->type(), "second");
    EXPECT_FALSE(reused->bubbles());
    EXPECT_EQ(reused->data().toString(), "data");
    EXPECT_FALSE(reused->stopsPropagation());
    EXPECT_FALSE(reused->stopsImmediatePropagation());
}

TEST(EventDispatcher, EventsDescribeThemselvesAndCarryTheirData) {
    EXPECT_EQ(Event("added", true).toString(), "[Event type=\"added\" bubbles=true]");
    gpu2d::events::KeyboardEvent key("keyDown", 0, 13);
    // The third argument, 13, is also the event's data, so a listener can read it without knowing
    // the subclass.
    EXPECT_EQ(key.data().toInt32(), 13);
    // The text names the actual class, not the base class.
    EXPECT_EQ(key.toString(), "[KeyboardEvent type=\"keyDown\" bubbles=false]");
    gpu2d::events::ResizeEvent resize("resize", 1024, 768);
    EXPECT_EQ(resize.width(), 1024);
    EXPECT_EQ(resize.height(), 768);
}

} // namespace
