/*
 * Feeds mouse, wheel, key and touch input into a stage by hand and checks which object receives it
 * and what the events carry. An injected position is first resolved to a target through the
 * display tree, then the event travels from the stage down to that target and back up. Listeners
 * write to local logs or counters, which the tests compare with the expected order. Clicks,
 * rollovers and typing depend on what came before, such as the last press, the last pointer
 * position or the focused field, so the order of the injected steps matters.
 */
#include "rt/events/FocusEvent.h"
#include "rt/events/MouseEvent.h"
#include "rt/platform/NativeStage.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/events/TextEvent.h"
#include "rt/events/TouchEvent.h"
#include "rt/events/TransformGestureEvent.h"
#include "rt/text/TextField.h"

#include "NativeDisplaySupport.h"
#include "support/ManualClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using rt::InteractiveObject;
using rt::Sprite;
using ::testing::ElementsAre;
using vex::test::filledRect;
using vex::test::filledSprite;

// GoogleTest builds a new fixture for each test, so pointer, key and focus state kept by one stage
// does not carry over into another test.
class NativeDisplayInput : public ::testing::Test {
protected:
    // The object a press at the point reaches.
    rt::EventDispatcher* pressTarget(double x, double y) {
        // Stays null if neither listener hears the press, so a lost event can't be mistaken for a
        // hit on the stage.
        rt::EventDispatcher* target = nullptr;
        const auto record = [&](rt::Event& event) { target = event.target(); };
        // Capture sees presses on objects below the stage, the other phase those on the stage.
        const rt::ListenerId capture = stage->addEventListener("mouseDown", record, true);
        const rt::ListenerId atStage = stage->addEventListener("mouseDown", record);
        stage->injectMouse("mouseDown", x, y);
        // The release ends the press, so that the next call on the same stage starts with the
        // button up.
        stage->injectMouse("mouseUp", x, y);
        // Both listeners write to a local variable by reference and must be gone before this
        // method returns.
        stage->removeEventListener(capture);
        stage->removeEventListener(atStage);
        return target;
    }

    std::shared_ptr<rt::NativeStage> stage = rt::NativeStage::create(400, 300, rt::RecordingContext3D::factory());
};

TEST_F(NativeDisplayInput, TargetIsTheTopmostInteractiveObjectUnderThePointer) {
    auto panel = filledSprite(0, 0, 200, 200);
    auto button = Sprite::create();
    button->addChild(filledRect(0, 0, 50, 20));
    // Together with its y the button covers 50..100 by 50..70 on the stage. The point (60, 60) is
    // inside it, while (10, 10) meets only the panel's own fill.
    button->setX(50);
    button->setY(50);
    panel->addChild(button);
    stage->addChild(panel);
    // The shape gives its hit to the button that holds it.
    EXPECT_EQ(pressTarget(60, 60), button.get());
    EXPECT_EQ(pressTarget(10, 10), panel.get());
    // Nothing under the pointer: the stage.
    EXPECT_EQ(pressTarget(300, 250), stage.get());
    // The same kind of shape as in the button, but its only holder is the stage, so the stage gets
    // the press although something is drawn there.
    auto bareShape = filledRect(300, 0, 50, 50);
    stage->addChild(bareShape);
    EXPECT_EQ(pressTarget(310, 10), stage.get());
}

TEST_F(NativeDisplayInput, ZeroAlphaFillsCatchPressesAndInvisibleObjectsDoNot) {
    auto button = filledSprite(50, 50, 50, 50);
    stage->addChild(button);
    // The backdrop lies on top and covers the whole stage. Its fill can't be seen, yet its area
    // still counts for the pointer; only making the object invisible takes it out of the search.
    auto backdrop = filledSprite(0, 0, 400, 300, 0x000000, 0.0);
    stage->addChild(backdrop);
    EXPECT_EQ(pressTarget(60, 60), backdrop.get());
    backdrop->setVisible(false);
    EXPECT_EQ(pressTarget(60, 60), button.get());
    button->setVisible(false);
    EXPECT_EQ(pressTarget(60, 60), stage.get());
}

TEST_F(NativeDisplayInput, MouseChildrenFalseKeepsTheHitOnTheContainer) {
    auto container = Sprite::create();
    auto child = filledSprite(0, 0, 40, 40);
    container->addChild(child);
    stage->addChild(container);
    EXPECT_EQ(pressTarget(10, 10), child.get());
    // The container draws nothing itself. It is still found through its child's area, but the
    // child may no longer be the target.
    container->setMouseChildren(false);
    EXPECT_EQ(pressTarget(10, 10), container.get());
    // A hidden child is no part of what the container is pressed on.
    auto hidden = filledSprite(100, 0, 40, 40);
    hidden->setVisible(false);
    container->addChild(hidden);
    // The container still has its children switched off as targets, so if the hidden area counted,
    // the answer would be the container and not the stage.
    EXPECT_EQ(pressTarget(110, 10), stage.get());
}

TEST_F(NativeDisplayInput, MouseEnabledFalseLetsThePointerThrough) {
    vex::test::useBundledFonts();
    auto below = filledSprite(0, 0, 100, 100);
    auto above = filledSprite(0, 0, 100, 100, 0xFF0000);
    stage->addChild(below);
    stage->addChild(above);
    // A disabled sprite does not block the pointer. The search goes on to the sibling that lies
    // under it at the same place.
    above->setMouseEnabled(false);
    EXPECT_EQ(pressTarget(10, 10), below.get());

    // A label that takes no input leaves the press to its button.
    auto button = filledSprite(200, 0, 100, 40);
    auto label = rt::TextField::create();
    label->setX(200);
    label->setText("OK");
    button->addChild(label);
    stage->addChild(button);
    // The button itself sits at x 0, so the label's x of 200 is also its stage position. With
    // default settings a text field takes the press ahead of the button that holds it.
    EXPECT_EQ(pressTarget(210, 10), label.get());
    label->setMouseEnabled(false);
    EXPECT_EQ(pressTarget(210, 10), button.get());
}

TEST_F(NativeDisplayInput, EventsRunCaptureTargetAndBubblePhases) {
    auto parent = Sprite::create();
    auto child = filledSprite(0, 0, 50, 50);
    parent->setX(100);
    parent->addChild(child);
    stage->addChild(parent);
    std::vector<std::string> log;
    // Makes a listener that logs a name with the phase number: 1 on the way down, 2 at the target,
    // 3 on the way up. The name is copied into the listener, while the log is shared by reference.
    const auto record = [&log](const char* who) {
        return [&log, who](rt::Event& event) {
            log.push_back(std::string(who) + " " + std::to_string(static_cast<int>(event.eventPhase())));
        };
    };
    stage->addEventListener("mouseDown", record("stage"), true);
    stage->addEventListener("mouseDown", record("stage"));
    parent->addEventListener("mouseDown", record("parent"), true);
    parent->addEventListener("mouseDown", record("parent"));
    // This capture listener must stay silent, because the child is the target itself. If it ran,
    // the log would hold a second "child 2".
    child->addEventListener("mouseDown", record("child"), true);
    double localX = 0;
    double stageX = 0;
    child->addEventListener("mouseDown", [&](rt::Event& event) {
        log.push_back("child " + std::to_string(static_cast<int>(event.eventPhase())));
        localX = static_cast<rt::MouseEvent&>(event).localX();
        stageX = static_cast<rt::MouseEvent&>(event).stageX();
    });
    stage->injectMouse("mouseDown", 110, 10);
    EXPECT_THAT(log, ElementsAre("stage 1", "parent 1", "child 2", "parent 3", "stage 3"));
    // The parent is shifted by 100, so stage x 110 is 10 in the child's own coordinates.
    EXPECT_EQ(localX, 10);
    EXPECT_EQ(stageX, 110);
}

TEST_F(NativeDisplayInput, PrioritiesOrderTheListenersOfANode) {
    auto button = filledSprite(0, 0, 50, 50);
    stage->addChild(button);
    std::vector<int> order;
    // Added in the order 0, 5, 1, 5 and run from the highest number down. Both listeners with
    // priority 5 run, so an equal priority does not replace an earlier listener.
    for (int priority : {0, 5, 1, 5})
        button->addEventListener("mouseDown", [&order, priority](rt::Event&) { order.push_back(priority); }, false,
                                 priority);
    stage->injectMouse("mouseDown", 10, 10);
    EXPECT_THAT(order, ElementsAre(5, 5, 1, 0));
}

TEST_F(NativeDisplayInput, StopPropagationFinishesTheNodeWhileStopImmediatePropagationDoesNot) {
    struct Case {
        bool isImmediate;
        std::vector<std::string> expected;
    };
    // The stage listener appears in neither list: both calls keep the event from bubbling on. They
    // differ only in whether the second listener on the same node still runs.
    const Case cases[] = {{false, {"parent first", "parent second"}}, {true, {"parent first"}}};
    for (const Case& test : cases) {
        auto parent = Sprite::create();
        auto child = filledSprite(0, 0, 50, 50);
        parent->addChild(child);
        stage->addChild(parent);
        std::vector<std::string> log;
        parent->addEventListener("mouseDown", [&](rt::Event& event) {
            log.push_back("parent first");
            if (test.isImmediate)
                event.stopImmediatePropagation();
            else
                event.stopPropagation();
        });
        parent->addEventListener("mouseDown", [&](rt::Event&) { log.push_back("parent second"); });
        const rt::ListenerId onStage =
            stage->addEventListener("mouseDown", [&](rt::Event&) { log.push_back("stage"); });
        stage->injectMouse("mouseDown", 10, 10);
        stage->injectMouse("mouseUp", 10, 10);
        EXPECT_EQ(log, test.expected);
        // The listener refers to this round's log, which ends with the loop body, so it has to
        // leave the stage that lives on. The parent goes too, or it would lie under the next
        // round's objects.
        stage->removeEventListener(onStage);
        stage->removeChild(parent);
    }
}

TEST_F(NativeDisplayInput, ClickFollowsAPressAndReleaseOnTheSameObject) {
    auto left = filledSprite(0, 0, 50, 50);
    auto right = filledSprite(100, 0, 50, 50);
    stage->addChild(left);
    stage->addChild(right);
    std::vector<std::string> clicks;
    left->addEventListener("click", [&](rt::Event&) { clicks.push_back("left"); });
    right->addEventListener("click", [&](rt::Event&) { clicks.push_back("right"); });
    stage->injectMouse("mouseDown", 10, 10);
    // The release is at another point but still over the left square, which is enough for a click.
    // The second press ends over the right square, and then neither of them gets one.
    stage->injectMouse("mouseUp", 20, 20);
    stage->injectMouse("mouseDown", 10, 10);
    stage->injectMouse("mouseUp", 110, 10);
    EXPECT_THAT(clicks, ElementsAre("left"));
}

TEST_F(NativeDisplayInput, MouseEventsCarryTheMovementAndTheClickCount) {
    // The click count depends on the time between presses. With a clock moved by hand the waits
    // are exact and the test doesn't sleep.
    vex::test::ManualClock::Installed clock;
    auto button = filledSprite(0, 0, 200, 200);
    stage->addChild(button);
    std::vector<std::string> log;
    for (const char* type : {"mouseMove", "mouseDown", "mouseUp", "click"}) {
        button->addEventListener(type, [&log](rt::Event& event) {
            auto& mouse = static_cast<rt::MouseEvent&>(event);
            log.push_back(event.type() + " " + std::to_string(static_cast<int>(mouse.movementX())) + "," +
                          std::to_string(static_cast<int>(mouse.movementY())) + " " +
                          std::to_string(mouse.clickCount()));
        });
    }
    struct Step {
        double waitMs;
        const char* type;
        double x;
        double y;
    };
    const Step steps[] = {
        {0, "mouseMove", 10, 10},   // the first position: no movement yet
        {0, "mouseMove", 25, 5},    // moved by 15, -5
        {0, "mouseDown", 25, 5},    // a single click
        {50, "mouseUp", 25, 5},     // ...which the release and the click follow
        {100, "mouseDown", 40, 30}, // within 500 ms and 32 pixels: a double click
        {0, "mouseUp", 40, 30},     //
        {100, "mouseDown", 40, 30}, // a triple click
        {600, "mouseDown", 40, 30}, // too late: a new run
        {10, "mouseDown", 80, 30},  // too far: a new run
    };
    for (const Step& step : steps) {
        // Time moves before the input, so each wait is the gap between the previous step and this
        // one.
        clock->advance(step.waitMs);
        stage->injectMouse(step.type, step.x, step.y);
    }
    // Nine steps give eleven entries, since each of the two releases adds a click. Movement is
    // measured from the last mouse event of any type: from (25, 5) to (40, 30) is 15,25, about 29
    // pixels and so still near enough for a double click. A release repeats the count of its
    // press, while the click event itself carries 0.
    EXPECT_THAT(log, ElementsAre("mouseMove 0,0 0", "mouseMove 15,-5 0", "mouseDown 0,0 1", "mouseUp 0,0 1",
                                 "click 0,0 0", "mouseDown 15,25 2", "mouseUp 0,0 2", "click 0,0 0",
                                 "mouseDown 0,0 3", "mouseDown 0,0 1", "mouseDown 40,0 1"));
}

TEST_F(NativeDisplayInput, OverAndOutFollowThePointerBetweenObjects) {
    auto container = Sprite::create();
    auto first = filledSprite(0, 0, 50, 50);
    auto second = filledSprite(60, 0, 50, 50);
    first->setName("first");
    second->setName("second");
    container->addChild(first);
    container->addChild(second);
    stage->addChild(container);
    std::vector<std::string> log;
    for (const auto& object : {first, second}) {
        for (const char* type : {"mouseOver", "mouseOut", "rollOver", "rollOut"}) {
            object->addEventListener(type, [&log, object](rt::Event& event) {
                auto& mouse = static_cast<rt::MouseEvent&>(event);
                const InteractiveObject* related = mouse.relatedObject();
                // The related object is the one at the other end of the move. It may be null, for
                // which the log shows a dash.
                log.push_back(event.type() + " " + object->name() + " " + (related ? related->name() : "-"));
            });
        }
    }
    int containerRolls = 0;
    container->addEventListener("rollOver", [&](rt::Event&) { ++containerRolls; });
    container->addEventListener("rollOut", [&](rt::Event&) { ++containerRolls; });
    stage->injectMouse("mouseMove", 10, 10);
    // The first move enters the left square and logs its own over events. Only the crossing
    // between the two squares is of interest, so those are dropped.
    log.clear();
    stage->injectMouse("mouseMove", 70, 10);
    EXPECT_THAT(log, ElementsAre("mouseOut first second", "rollOut first second", "mouseOver second first",
                                 "rollOver second first"));
    // The one roll is the container's rollOver from the first move; the counter is not cleared
    // with the log. Crossing from child to child stays inside the container, so neither rollOut
    // nor a second rollOver may reach it.
    EXPECT_EQ(containerRolls, 1);
}

TEST_F(NativeDisplayInput, WheelWithCtrlHeldPinchesAsAZoomGesture) {
    auto map = filledSprite(0, 0, 400, 300);
    stage->addChild(map);
    double scale = 0;
    double localX = 0;
    int delta = 0;
    map->addEventListener("gestureZoom", [&](rt::Event& event) {
        auto& gesture = static_cast<rt::TransformGestureEvent&>(event);
        scale = gesture.scaleX();
        localX = gesture.localX();
    });
    map->addEventListener("mouseWheel", [&](rt::Event& event) { delta = static_cast<rt::MouseEvent&>(event).delta(); });
    // Without Ctrl the wheel is a plain mouseWheel event. The scale keeps its starting 0, which
    // shows that no zoom gesture was sent.
    stage->injectMouseWheel(30, 40, 3);
    EXPECT_EQ(delta, 3);
    EXPECT_EQ(scale, 0);
    // Key code 17 is Ctrl. The stage remembers it as held until the keyUp, so the wheel call
    // between the two needs no flag of its own.
    stage->injectKey("keyDown", 0, 17);
    stage->injectMouseWheel(30, 40, 2);
    stage->injectKey("keyUp", 0, 17);
    // Each wheel step scales by 1.1, so two steps give 1.1 * 1.1 = 1.21. A negative step divides
    // instead, as the last check shows.
    EXPECT_NEAR(scale, 1.21, 1e-12);
    EXPECT_EQ(localX, 30);
    // Ctrl has been released by now; here the last argument alone marks it as held for this one
    // call.
    stage->injectMouseWheel(30, 40, -1, true);
    EXPECT_NEAR(scale, 1 / 1.1, 1e-12);
}

TEST_F(NativeDisplayInput, TouchesReachTheObjectUnderThem) {
    auto button = filledSprite(0, 0, 50, 50);
    button->setX(100);
    stage->addChild(button);
    // Starts at a value the touch can't produce, so a missing event fails the test. The expected
    // 20 is stage x 120 less the button's 100.
    double localX = -1;
    button->addEventListener("touchBegin", [&](rt::Event& event) { localX = static_cast<rt::TouchEvent&>(event).localX(); });
    stage->injectTouch("touchBegin", 1, 120, 10, true);
    EXPECT_EQ(localX, 20);
}

TEST_F(NativeDisplayInput, AFocusedInputFieldTakesTypedKeys) {
    vex::test::useBundledFonts();
    auto field = rt::TextField::create();
    field->setType("input");
    field->setRestrict(std::string("0-9"));
    field->setMaxChars(3);
    auto other = filledSprite(200, 0, 50, 50);
    stage->addChild(field);
    stage->addChild(other);
    std::vector<std::string> log;
    field->addEventListener("focusIn", [&](rt::Event&) { log.push_back("focusIn"); });
    field->addEventListener("focusOut", [&](rt::Event& event) {
        log.push_back(std::string("focusOut to ") +
                      (static_cast<rt::FocusEvent&>(event).relatedObject() ? "object" : "nothing"));
    });
    int inputs = 0;
    int changes = 0;
    int keyUps = 0;
    field->addEventListener("textInput", [&](rt::Event&) { ++inputs; });
    field->addEventListener("change", [&](rt::Event&) { ++changes; });
    field->addEventListener("keyUp", [&](rt::Event&) { ++keyUps; });

    stage->injectMouse("mouseDown", 10, 10);
    stage->injectMouse("mouseUp", 10, 10);
    // Typed keys go to the focused object, so nothing below would mean anything without focus. The
    // test stops here if the press did not give it.
    ASSERT_EQ(stage->focus(), field.get());
    // Five keys are typed but three arrive: "a" is not in the allowed set 0-9, and "4" comes when
    // the field already holds its three characters. Refused keys raise neither textInput nor
    // change, yet their keyUp is still sent, hence 5. The second code is in upper case because key
    // codes name the key, not the typed character.
    for (char key : std::string("1a234")) {
        stage->injectKey("keyDown", static_cast<uint32_t>(key), static_cast<uint32_t>(std::toupper(key)));
        stage->injectKey("keyUp", static_cast<uint32_t>(key), static_cast<uint32_t>(std::toupper(key)));
    }
    EXPECT_EQ(field->text(), "123");
    EXPECT_EQ(inputs, 3);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(keyUps, 5);
    // Code 8 is Backspace. It takes off the last character and counts as a change, which makes
    // four.
    stage->injectKey("keyDown", 8, 8);
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(changes, 4);

    // A listener may keep typed text out.
    field->addEventListener("textInput", [](rt::Event& event) { event.preventDefault(); });
    // The field holds two of three characters and 7 is allowed, so only the listener above keeps
    // it out.
    stage->injectKey("keyDown", '7', '7');
    EXPECT_EQ(field->text(), "12");

    stage->injectMouse("mouseDown", 210, 10);
    // The pressed sprite doesn't take the focus itself. The field loses it to nothing, which is
    // why focusOut carries no related object.
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_THAT(log, ElementsAre("focusIn", "focusOut to nothing"));
    stage->injectKey("keyDown", '9', '9');
    EXPECT_EQ(field->text(), "12");
}

} // namespace
