/*
 * Drives the static input manager with pointer, wheel, gesture and key events from a test runtime
 * and checks what it passes on. Events reach code in two ways: a chain of handlers ordered by
 * priority that processEvent runs, and listeners registered per target and event type. Raw
 * presses, moves and releases are first turned into clicks, double clicks, long presses, drags and
 * zoom calls, using the runtime's clock, so the tests set time exactly. Blocks cut the input off
 * at different points, and counts or request objects decide when it comes back. The manager's
 * state is static, so each fixture test begins with init, and tests that loop over gesture or
 * status cases clear what the last case left.
 */
#include "managers/ui/CursorManager.h"
#include "managers/ui/InputManager.h"

#include "engine/events/MouseEvent.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/PlayfieldInput.h"
#include "game/session/PlayfieldBindings.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/KeyboardEvent.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/platform/Mouse.h"
#include "support/HudTestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using managers::InputManager;
using vex::test::HudTestRuntime;
using vex::test::RecordingInputHandler;

class InputManagerTest : public ::testing::Test {
protected:
    // The runtime is a member and so exists before this runs, which gives init a stage and a world
    // to subscribe to.
    void SetUp() override { InputManager::init(); }

    // A handler that appends its name to the shared order and answers `status`.
    InputManager::HandlerFunction named(const std::string& name, int32_t status = InputManager::STATUS_OK) {
        // Name and status are copied, but the order list is reached through the fixture, so the
        // handler must not be called after the fixture is gone.
        return [this, name, status](gpu2d::events::Event&) {
            m_Order.push_back(name);
            return status;
        };
    }
    // Goes straight to the handler chain and passes by the stage, so blocks and gesture logic play
    // no part.
    void send(std::string_view type = "test") {
        gpu2d::events::Event event{std::string(type)};
        InputManager::processEvent(event);
    }
    // A grey HUD panel at (0, 0), 200 by 200, on the native stage.
    std::shared_ptr<rt::Sprite> hudPanel() {
        auto panel = rt::Sprite::create();
        // The filled square gives the panel an area for presses at (50, 50) to land on, while
        // presses at (100, 100) in tests without a panel go to the world.
        panel->graphics().beginFill(0x808080);
        panel->graphics().drawRect(0, 0, 200, 200);
        m_Runtime.stage().addChild(panel);
        return panel;
    }

    HudTestRuntime m_Runtime;
    std::vector<std::string> m_Order;
};

// ---- handler chain -----------------------------------------------------------------------------

TEST_F(InputManagerTest, HandlersRunByDescendingPriorityNewestFirstAmongEquals) {
    InputManager::registerHandler(named("first0"), "a", 0);
    InputManager::registerHandler(named("five"), "b", 5);
    // Has the same priority as "first0" but is registered later, so it runs before it. Priority 5
    // goes ahead of both whatever the order of registration.
    InputManager::registerHandler(named("second0"), "c", 0);
    send();
    EXPECT_EQ(m_Order, (std::vector<std::string>{"five", "second0", "first0"}));
}

// Errors and unhandled answers let the next handler run. The native event inside the wrapper is
// stopped in all four cases, even when the chain itself goes on.
TEST_F(InputManagerTest, OnlyStopPropagationEndsAPassAndTheWrappedNativeEventAlwaysStops) {
    struct Case {
        int32_t status;
        bool secondRuns;
    };
    for (const Case& c : {Case{InputManager::STATUS_ERROR, true}, Case{InputManager::STATUS_OK, true},
                          Case{InputManager::STATUS_UNHANDLED, true}, Case{InputManager::STOP_PROPAGATION, false}}) {
        // Drops the handlers of the previous case, which would otherwise add to the counted order.
        InputManager::reset();
        InputManager::init();
        m_Order.clear();
        // Registered first so that it runs second, since the newest goes first among equals.
        InputManager::registerHandler(named("second"), "b", 0);
        InputManager::registerHandler(named("first", c.status), "a", 0);
        auto native = std::make_shared<rt::MouseEvent>("mouseDown");
        engine::MouseEvent wrapped(native);
        InputManager::processEvent(wrapped);
        EXPECT_EQ(m_Order.size(), c.secondRuns ? 2u : 1u) << c.status;
        EXPECT_TRUE(native->isPropagationStopped()) << c.status;
        EXPECT_FALSE(InputManager::isProcessingEvent());
    }
}

TEST_F(InputManagerTest, AHandlerFiledDuringAPassSeesOnlyTheNextEvent) {
    RecordingInputHandler late("late");
    bool registered = false;
    InputManager::registerHandler(
        [&](gpu2d::events::Event&) {
            if (!registered) {
                registered = true;
                // Priority 10 would put it ahead of the registrar, but the registration waits
                // until the pass is over. Event "one" is therefore not heard.
                InputManager::registerHandler(late.function(), "late", 10);
                // Not filed yet: nothing to remove.
                InputManager::removeHandler(late.function());
            }
            return InputManager::STATUS_OK;
        },
        "registrar");
    send("one");
    EXPECT_TRUE(late.m_Events.empty());
    send("two");
    // The removal inside the pass found nothing and did not cancel the waiting registration
    // either, so "two" still arrives.
    EXPECT_EQ(late.m_Events, (std::vector<std::string>{"two"}));
}

TEST_F(InputManagerTest, ARemovalDuringAPassSkipsOnlyTheRemovedHandler) {
    const InputManager::HandlerFunction third = named("third");
    InputManager::registerHandler(third, "c", 0);
    InputManager::registerHandler(named("second"), "b", 0);
    // Captures itself by reference, so the removal names the same function object that was
    // registered.
    const InputManager::HandlerFunction first = [&](gpu2d::events::Event&) {
        m_Order.push_back("first");
        InputManager::removeHandler(first);
        return InputManager::STATUS_OK;
    };
    InputManager::registerHandler(first, "a", 0);
    send();
    // The handler list loses an entry while it is being walked. "second" must still get its turn
    // and not be stepped over.
    EXPECT_EQ(m_Order, (std::vector<std::string>{"first", "second", "third"}));
    m_Order.clear();
    send();
    EXPECT_EQ(m_Order, (std::vector<std::string>{"second", "third"}));
}

TEST_F(InputManagerTest, AThrowingHandlerLeavesNoPassRunning) {
    InputManager::registerHandler([](gpu2d::events::Event&) -> int32_t { throw std::runtime_error("boom"); }, "x");
    EXPECT_THROW(send(), std::runtime_error);
    // If the flag stayed set after the exception, later listener removals would be refused as
    // happening during an event.
    EXPECT_FALSE(InputManager::isProcessingEvent());
}

// ---- listener registry -------------------------------------------------------------------------

TEST_F(InputManagerTest, OneDispatchSubscriptionPerTypeGoneWithTheLastListener) {
    auto target = std::make_shared<gpu2d::display::Sprite>();
    std::vector<std::string> heard;
    const InputManager::ListenerFunction a = [&](gpu2d::events::Event&, const std::vector<rt::Value>&) {
        heard.push_back("a");
    };
    const InputManager::ListenerFunction b = [&](gpu2d::events::Event&, const std::vector<rt::Value>&) {
        heard.push_back("b");
    };
    // Two listeners of one type share a single subscription on the target. The manager calls them
    // itself, the newest first at equal priority, hence "b" before "a".
    InputManager::addEventListener(target, "click", a);
    InputManager::addEventListener(target, "click", b);
    EXPECT_TRUE(target->hasEventListener("click"));
    gpu2d::events::Event click("click");
    target->dispatchEvent(click);
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));

    InputManager::removeEventListener(target.get(), "click", a);
    // The subscription has to outlast the first removal because b still depends on it.
    EXPECT_TRUE(target->hasEventListener("click"));
    InputManager::removeEventListener(target.get(), "click", b);
    EXPECT_FALSE(target->hasEventListener("click"));
    // The target's own entry goes with its last listener, so targets do not pile up in the
    // registry.
    EXPECT_EQ(InputManager::listenerTargetCount(), 0u);

    // The default type "" and no function remove everything of the target.
    InputManager::addEventListener(target, "click", a);
    InputManager::addEventListener(target, "touch", b);
    InputManager::removeEventListener(target.get());
    EXPECT_FALSE(target->hasEventListener("click"));
    EXPECT_FALSE(target->hasEventListener("touch"));
}

TEST_F(InputManagerTest, AddingAgainKeepsTheFirstPriority) {
    auto target = std::make_shared<gpu2d::display::Sprite>();
    std::vector<std::string> heard;
    const InputManager::ListenerFunction low = [&](gpu2d::events::Event&, const std::vector<rt::Value>&) {
        heard.push_back("low");
    };
    const InputManager::ListenerFunction mid = [&](gpu2d::events::Event&, const std::vector<rt::Value>&) {
        heard.push_back("mid");
    };
    InputManager::addEventListener(target, "click", low, 0);
    InputManager::addEventListener(target, "click", mid, 5);
    // The repeat is ignored, priority included. With 10 taken over, "low" would come first; as it
    // is, 5 goes before 0, and "low" is heard once.
    InputManager::addEventListener(target, "click", low, 10);
    gpu2d::events::Event click("click");
    target->dispatchEvent(click);
    EXPECT_EQ(heard, (std::vector<std::string>{"mid", "low"}));
}

TEST_F(InputManagerTest, ParamsFollowTheEventAndMustBeAnArray) {
    auto target = std::make_shared<gpu2d::display::Sprite>();
    std::vector<rt::Value> got;
    auto options = std::make_shared<rt::Object>();
    auto params = std::make_shared<rt::Array>();
    // Each element of the array becomes one extra argument for the listener, so the single 7 gives
    // a list of size 1.
    params->push(rt::Value(7));
    options->set("params", rt::Value(params));
    InputManager::addEventListener(
        target, "click", [&](gpu2d::events::Event&, const std::vector<rt::Value>& extra) { got = extra; }, 0, false,
        rt::Value(options));
    gpu2d::events::Event click("click");
    target->dispatchEvent(click);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].toInt32(), 7);

    auto bad = std::make_shared<rt::Object>();
    bad->set("params", rt::Value(3));
    auto other = std::make_shared<gpu2d::display::Sprite>();
    // The option is checked before the target is subscribed, so a refused call leaves no half-made
    // registration behind.
    EXPECT_THROW(InputManager::addEventListener(
                     other, "click", [](gpu2d::events::Event&, const std::vector<rt::Value>&) {}, 0, false,
                     rt::Value(bad)),
                 rt::TypeError);
    EXPECT_FALSE(other->hasEventListener("click"));
}

TEST_F(InputManagerTest, SpecificTargetsLetThroughOnlyInsideListenersOrSkipChecks) {
    auto inside = std::make_shared<gpu2d::display::Sprite>();
    auto holder = std::make_shared<gpu2d::display::Sprite>();
    // "inside" is not a specific target itself. It is let through because an ancestor of it is.
    holder->addChild(inside);
    auto outside = std::make_shared<gpu2d::display::Sprite>();
    auto outsideSkipping = std::make_shared<gpu2d::display::Sprite>();
    std::vector<std::string> heard;
    const auto record = [&](std::string name) {
        return InputManager::ListenerFunction(
            [&heard, name](gpu2d::events::Event&, const std::vector<rt::Value>&) { heard.push_back(name); });
    };
    InputManager::addEventListener(inside, "click", record("inside"));
    InputManager::addEventListener(outside, "click", record("outside"));
    // The last argument makes this listener skip the target check, so it hears clicks although its
    // sprite lies outside the holder.
    InputManager::addEventListener(outsideSkipping, "click", record("skips"), 0, true);
    InputManager::setSpecificTargets({holder});
    // A second call adds to the targets and does not replace them: the holder from the first call
    // still lets "inside" through.
    InputManager::setSpecificTargets({std::make_shared<gpu2d::display::Sprite>()});
    for (const auto& target : {inside, outside, outsideSkipping}) {
        gpu2d::events::Event click("click");
        target->dispatchEvent(click);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"inside", "skips"}));
    EXPECT_TRUE(InputManager::specificTarget());
    InputManager::clearSpecificTargets();
    gpu2d::events::Event click("click");
    outside->dispatchEvent(click);
    EXPECT_EQ(heard.back(), "outside");
}

TEST_F(InputManagerTest, StopPropagationOnTheLastListenerStopsBeforeTheNextTarget) {
    auto parent = std::make_shared<gpu2d::display::Sprite>();
    auto child = std::make_shared<gpu2d::display::Sprite>();
    parent->addChild(child);
    std::vector<std::string> heard;
    InputManager::addEventListener(parent, "click", [&](gpu2d::events::Event&, const std::vector<rt::Value>&) {
        heard.push_back("parent");
    });
    InputManager::addEventListener(child, "click", [&](gpu2d::events::Event& e, const std::vector<rt::Value>&) {
        heard.push_back("child");
        // The child has no further listener at this point, so the stop must reach the dispatched
        // event itself and not merely end the manager's loop. Otherwise the event would bubble on
        // to the parent.
        InputManager::stopPropagation(e);
    });
    // The second argument makes the event bubble. Without it the parent would not hear the click
    // in any case, and the test would show nothing.
    gpu2d::events::Event click("click", true);
    child->dispatchEvent(click);
    EXPECT_EQ(heard, (std::vector<std::string>{"child"}));

    // Before a later listener of the same target, too.
    heard.clear();
    // Priority -1 puts this after the listener that stops the event, so it must stay silent.
    InputManager::addEventListener(child, "click",
                                   [&](gpu2d::events::Event&, const std::vector<rt::Value>&) { heard.push_back("late"); },
                                   -1);
    gpu2d::events::Event again("click", true);
    child->dispatchEvent(again);
    EXPECT_EQ(heard, (std::vector<std::string>{"child"}));
}

TEST_F(InputManagerTest, RemovingDuringAPassRaisesTheErrorAndRemovesNothing) {
    auto target = std::make_shared<gpu2d::display::Sprite>();
    InputManager::addEventListener(target, "click", [](gpu2d::events::Event&, const std::vector<rt::Value>&) {});
    std::string message;
    InputManager::registerHandler(
        [&](gpu2d::events::Event&) {
            // Caught inside the handler because an exception that leaves it would end the pass and
            // come out of processEvent.
            try {
                InputManager::removeAllListeners(target.get());
            } catch (const rt::Error& error) {
                message = error.what();
            }
            return InputManager::STATUS_OK;
        },
        "remover");
    send();
    EXPECT_EQ(message, "Trying to remove event listener in input manager while processing an event");
    // The refusal comes before anything is changed, so the listener is still registered.
    EXPECT_TRUE(InputManager::hasEventListener(target.get(), "click"));
}

// ---- gestures ------------------------------------------------------------------------------------

class InputGestureTest : public InputManagerTest {
protected:
    // The base class initialises the manager first, since the recorder is to join the freshly set
    // up chain.
    void SetUp() override {
        InputManagerTest::SetUp();
        InputManager::registerHandler(m_Handler.function(), "recorder");
    }
    // Compares whole names, so a "double click" does not count as a click.
    bool sawClick() const {
        return std::find(m_Handler.m_Events.begin(), m_Handler.m_Events.end(), "click") != m_Handler.m_Events.end();
    }
    RecordingInputHandler m_Handler;
};

// Swallowing the click also uses up the flag, so the next real click is not lost.
TEST_F(InputGestureTest, ASlowLongDragSwallowsTheNextClickAndClearsTheFlag) {
    m_Runtime.down(100, 100);
    m_Runtime.move(100, 140);
    m_Runtime.wait(300);
    m_Runtime.up(100, 140);
    EXPECT_FALSE(sawClick());
    EXPECT_FALSE(InputManager::suppressClick);
}

// The last step's distance and its age both count. 3 pixels 40 ms before release is too short for
// a flick, 4 pixels 60 ms before is one, and 4 pixels 80 ms before is too old.
TEST_F(InputGestureTest, TheLastStepDecidesWhetherAQuickReleaseIsAFlick) {
    struct Case {
        double lastStep;
        double stepBeforeReleaseMs;
        bool clicks;
    };
    for (const Case& c : {Case{3, 40, true}, Case{4, 60, false}, Case{4, 80, true}}) {
        // A case makes three moves and every second one is dropped. Starting afresh makes the
        // middle one the dropped one each time; the recorder has to be registered again after it.
        InputManager::reset();
        InputManager::init();
        InputManager::registerHandler(m_Handler.function(), "recorder");
        m_Handler.m_Events.clear();
        // Keeps a case's press well away from the previous release, so the two are not taken for a
        // double click.
        m_Runtime.wait(1000);
        m_Runtime.down(100, 100);
        m_Runtime.wait(100);
        m_Runtime.move(100, 140);
        m_Runtime.move(100, 141); // dropped
        // The two waits around the last move add up to 140, so press to release lasts 240 ms in
        // each case. Only the last step's age differs.
        m_Runtime.wait(140 - c.stepBeforeReleaseMs);
        m_Runtime.move(100, 140 + c.lastStep);
        m_Runtime.wait(c.stepBeforeReleaseMs);
        m_Runtime.up(100, 140 + c.lastStep);
        EXPECT_EQ(sawClick(), c.clicks) << c.lastStep << " " << c.stepBeforeReleaseMs;
    }
}

// Both limits are exclusive: 199 ms passes and 200 does not, 9 pixels pass and 10 do not.
TEST_F(InputGestureTest, DoubleClicksNeedLessThan200MsAndTenPixels) {
    struct Case {
        double gapMs;
        double travel;
        bool doubled;
    };
    for (const Case& c : {Case{199, 0, true}, Case{200, 0, false}, Case{100, 10, false}, Case{100, 9, true}}) {
        m_Handler.m_Events.clear();
        m_Runtime.wait(1000);
        m_Runtime.tap(300, 300);
        m_Runtime.wait(c.gapMs);
        m_Runtime.down(300, 300);
        // The travel lies between the second press and its release, with no move event sent in
        // between.
        m_Runtime.up(300 + c.travel, 300);
        // Takes the last two events. A double click comes after the plain click of the same
        // release and does not replace it.
        const std::vector<std::string> tail(m_Handler.m_Events.end() - 2, m_Handler.m_Events.end());
        EXPECT_EQ(tail.back() == "double click", c.doubled) << c.gapMs << " " << c.travel;
        if (c.doubled)
            EXPECT_EQ(tail.front(), "click");
    }
}

TEST_F(InputGestureTest, ALongPressComesAt875MsOnAStillPlayfieldObject) {
    auto object = std::make_shared<engine::GameObj>();
    // A playfield with an object under the pointer is needed here, as the long press is tested on
    // such an object.
    m_Runtime.playfield().m_HasPlayfield = true;
    m_Runtime.playfield().m_ObjectUnderPointer = object;
    struct Case {
        double heldMs;
        double drag;
        bool longPress;
    };
    for (const Case& c : {Case{870, 0, false}, Case{875, 0, true}, Case{875, 39, false}}) {
        m_Handler.m_Events.clear();
        // The long press case sets this flag, and the next case checks it again.
        InputManager::suppressClick = false;
        const double start = m_Runtime.now();
        m_Runtime.down(400, 400);
        if (c.drag != 0)
            m_Runtime.move(400, 400 + c.drag);
        // Sets the clock to an exact time counted from the press and then runs the due calls by
        // hand, so 870 and 875 ms are hit exactly.
        m_Runtime.clock().setTime(start + c.heldMs);
        m_Runtime.runDueCalls();
        const bool pressed = std::find(m_Handler.m_Events.begin(), m_Handler.m_Events.end(), "long press") !=
                             m_Handler.m_Events.end();
        EXPECT_EQ(pressed, c.longPress) << c.heldMs << " " << c.drag;
        // A long press sets the flag that swallows the next click and ends the drag that the press
        // began. Without one, the drag goes on and the flag stays clear.
        EXPECT_EQ(InputManager::suppressClick, c.longPress);
        EXPECT_EQ(InputManager::dragging, !c.longPress);
        m_Runtime.up(400, 400 + c.drag);
        // The release cancels a pending timer: nothing comes later.
        m_Runtime.wait(2000);
        m_Runtime.runDueCalls();
        // Counted once the release and two more seconds are past: a finished long press is not
        // repeated, and one that was cut off does not arrive late.
        EXPECT_EQ(std::count(m_Handler.m_Events.begin(), m_Handler.m_Events.end(), "long press"),
                  c.longPress ? 1 : 0);
        // The drag used one move, and every second move is dropped, so another one brings the
        // count back to even for the next case.
        if (c.drag != 0)
            m_Runtime.move(0, 0); // keeps the move parity
    }
}

TEST_F(InputGestureTest, AClickOnHudArtReachesNoHandlerNorClearsTheFlag) {
    auto panel = hudPanel();
    InputManager::suppressClick = true;
    m_Runtime.tap(50, 50);
    // The press and release still reach the chain, but the click does not. The flag therefore
    // stays set, as no click came to use it up.
    EXPECT_EQ(m_Handler.m_Events, (std::vector<std::string>{"mouseOver", "mouseDown", "mouseUp"}));
    EXPECT_TRUE(InputManager::suppressClick);
    EXPECT_FALSE(InputManager::dragging);
}

TEST_F(InputGestureTest, PinchesZoomByTheAxisThatDepartsFurtherFromOne) {
    m_Runtime.playfield().m_HasPlayfield = true;
    // Distance from one is measured as a ratio, not as a difference. 0.5 is a factor of 2 away and
    // 1.8 only a factor of 1.8, so 0.5 wins although 1.8 - 1 is larger than 1 - 0.5.
    m_Runtime.stage().injectGesture(300, 200, 0.5, 1.8);
    // 0.5 and 2 are equally far from one, and the tie goes to the second factor.
    m_Runtime.stage().injectGesture(300, 200, 0.5, 2);
    // A zero or non-finite factor would break the camera.
    m_Runtime.stage().injectGesture(300, 200, 0, 1);
    m_Runtime.stage().injectGesture(300, 200, std::numeric_limits<double>::infinity(), 1);
    EXPECT_EQ(m_Runtime.playfield().m_Calls,
              (std::vector<std::string>{"multiplyZoom 0.5 at 300,200", "multiplyZoom 2 at 300,200"}));
    // Pinches act on the playfield directly and are not passed to the handler chain.
    EXPECT_TRUE(m_Handler.m_Events.empty());
}

TEST_F(InputGestureTest, TheWheelCyclesTheZoomOnDesktop) {
    m_Runtime.playfield().m_HasPlayfield = true;
    m_Runtime.stage().injectMouseWheel(10, 10, -3);
    // With the last argument true the wheel zooms at the pointer by 1.1 per step: two steps give
    // 1.1 * 1.1 = 1.21. Without it the step count goes to the zoom cycle unchanged.
    m_Runtime.stage().injectMouseWheel(10, 10, 2, true);
    EXPECT_EQ(m_Runtime.playfield().m_Calls, (std::vector<std::string>{"cycleZoom -3", "multiplyZoom 1.21 at 10,10"}));
}

TEST_F(InputGestureTest, EverySecondMoveIsDropped) {
    m_Runtime.playfield().m_HasPlayfield = true;
    for (int index = 1; index <= 3; ++index)
        m_Runtime.move(10 * index, 10);
    // The pointer's arrival over the stage comes first.
    EXPECT_EQ(m_Handler.m_Events, (std::vector<std::string>{"mouseOver", "mouseMove", "mouseMove"}));
    EXPECT_EQ(m_Runtime.playfield().m_HitTests, 3);
    // The manager keeps the time as an unsigned 32-bit number, so the clock's fractional value is
    // cut down before comparing.
    EXPECT_EQ(InputManager::getLastEventTime(), static_cast<uint32_t>(m_Runtime.now()));
}

TEST_F(InputGestureTest, AnEventThatIsNoPointerEventIsANullReference) {
    // The type says "mouseDown" but the object is a plain event. The handler needs the pointer
    // event class, so the matching name does not help.
    rt::Event plain("mouseDown");
    EXPECT_THROW(InputManager::onDown(plain), rt::ReferenceError);
    EXPECT_THROW(InputManager::calcMouseTarget(nullptr), rt::ReferenceError);
}

TEST_F(InputGestureTest, WorldKeysReachTheChainUnlessATextFieldHasTheFocus) {
    gpu2d::events::KeyboardEvent key("keyDown", 0, 65);
    // Sent to the world and not to the stage, since that is where the manager listens for these
    // keys. No text field is given the focus here.
    m_Runtime.world().dispatchEvent(key);
    EXPECT_EQ(m_Handler.m_Events, (std::vector<std::string>{"keyDown"}));
}

// ---- the playfield's handlers, through the game's playfield services -----------------------------

TEST_F(InputManagerTest, ThePlayfieldsHandlerJoinsTheChainAndReadsTheManagersGesture) {
    game::GameInputPlayfieldServices services;
    std::vector<std::string> seen;
    services.registerInputHandler(
        [&](const engine::PlayfieldInputEvent& e) {
            // The pointer's arrival sends a "mouseOver" first, which would shift the entries
            // checked by index below.
            if (e.type == "mouseOver" || e.type == "mouseOut")
                return InputManager::STATUS_OK;
            // Read while the event is handled, so the line shows the gesture as the playfield's
            // handler would find it at that moment.
            const engine::PlayfieldInputState& state = services.inputState();
            std::ostringstream line;
            line << e.type << ' ' << e.stageX << ',' << e.stageY << " dragging " << state.dragging
                 << " delta " << state.dragLastDelta.x << ',' << state.dragLastDelta.y;
            seen.push_back(line.str());
            return InputManager::STATUS_OK;
        },
        "Playfield.inputHandler", 0);
    m_Runtime.down(100, 100);
    // The delta is the step from the press: 115 - 100 = 15 and 110 - 100 = 10.
    m_Runtime.move(115, 110);
    m_Runtime.up(115, 110);
    // Guards the indexing below. More entries may follow the release, so the size is a lower
    // bound.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "mouseDown 100,100 dragging 1 delta 0,0");
    EXPECT_EQ(seen[1], "mouseMove 115,110 dragging 1 delta 15,10");
    // On release dragging is already off when the handler runs, but the last delta is still there
    // to be read.
    EXPECT_EQ(seen[2], "mouseUp 115,110 dragging 0 delta 15,10");
    // The runtime clock, in seconds.
    const double before = services.getTimeInSecs();
    m_Runtime.wait(1500);
    // The runtime waits in milliseconds and the service answers in seconds, so 1500 becomes 1.5.
    EXPECT_DOUBLE_EQ(services.getTimeInSecs() - before, 1.5);
}

TEST_F(InputManagerTest, AnOwnedPlayfieldHandlerIsReplacedAndRemovedByItsOwner) {
    game::GameInputPlayfieldServices services;
    // Just the address is passed as the key; nothing here depends on the value.
    const int owner = 0;
    std::vector<std::string> seen;
    const auto recorder = [&seen](std::string name) {
        return [&seen, name](const engine::PlayfieldInputEvent& e) {
            seen.push_back(name + " " + e.type);
            return InputManager::STATUS_OK;
        };
    };
    services.registerOwnedInputHandler(recorder("first"), "marker", 5, &owner);
    // Same owner, so this takes the place of "first" and does not run beside it. The long press is
    // therefore recorded once.
    services.registerOwnedInputHandler(recorder("second"), "marker", 5, &owner);
    send(InputManager::LONG_PRESS);
    services.removeInputHandler(&owner);
    // Sent after the removal, so it must leave no entry.
    send(InputManager::DOUBLE_CLICK);
    EXPECT_EQ(seen, (std::vector<std::string>{"second long press"}));
}

// ---- blocking ------------------------------------------------------------------------------------

TEST_F(InputManagerTest, WorldBlocksCountRequestsAndResubscribeWithTheLast) {
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    auto& stage = m_Runtime.stage();
    InputManager::blockAllGpu2DInput(a);
    // A block takes the manager's listeners off the stage; the first request is enough for that.
    EXPECT_FALSE(stage.hasEventListener("mouseDown"));
    InputManager::blockAllGpu2DInput(b);
    InputManager::unblockAllGpu2DInput(a);
    EXPECT_FALSE(stage.hasEventListener("mouseDown"));
    // A request that was not blocking releases nothing, and b's block holds.
    InputManager::unblockAllGpu2DInput(std::make_shared<int>(3));
    EXPECT_FALSE(stage.hasEventListener("mouseDown"));
    InputManager::unblockAllGpu2DInput(b);
    EXPECT_TRUE(stage.hasEventListener("mouseDown"));
    EXPECT_TRUE(stage.hasEventListener("mouseWheel"));

    // Twice with one request, once unblocked: open.
    InputManager::blockAllGpu2DInput(a);
    // Requests are told apart by object and not tallied, so blocking twice with a counts as one
    // and needs a single unblock.
    InputManager::blockAllGpu2DInput(a);
    InputManager::unblockAllGpu2DInput(a);
    EXPECT_TRUE(stage.hasEventListener("mouseDown"));

    // A holder that dies stops counting.
    {
        // The manager does not keep the request alive. Once the holder is freed its block no
        // longer counts, even without an unblock.
        auto dying = std::make_shared<int>(4);
        InputManager::blockAllGpu2DInput(dying);
    }
    EXPECT_EQ(InputManager::blockedInputCount(), 0);

    // resetInput re-enables world input under a block.
    InputManager::blockAllGpu2DInput(a);
    InputManager::resetInput();
    EXPECT_TRUE(stage.hasEventListener("mouseDown"));
    EXPECT_EQ(InputManager::blockedInputCount(), 0);
}

TEST_F(InputManagerTest, TheNativeStageResetIsCountedAndAnUnderflowLeavesZero) {
    EXPECT_TRUE(InputManager::installNativeStageReset());
    EXPECT_TRUE(InputManager::installNativeStageReset());
    // After this call one install is still counted, yet the answer is false, so the result does
    // not tell whether the reset is still in place.
    EXPECT_FALSE(InputManager::removeNativeStageReset());
    EXPECT_FALSE(InputManager::removeNativeStageReset());
    try {
        InputManager::removeNativeStageReset();
        // Reached only when the third removal raises nothing, which has to fail the test.
        ADD_FAILURE() << "no underflow error";
    } catch (const rt::Error& error) {
        EXPECT_STREQ(error.what(), "removeNativeStageReset underflow");
    }
    // The refused removal must not push the count to -1, or the next install would bring it to 0
    // and subscribe nothing.
    EXPECT_EQ(InputManager::nativeStageResetCount(), 0);
    // The next install subscribes again: a press inside HUD art refreshes the time.
    InputManager::blockAllGpu2DInput(std::make_shared<int>(0));
    auto panel = hudPanel();
    InputManager::installNativeStageReset();
    // A marker value that differs from the clock, so an update can be seen.
    InputManager::setLastEventTime(5);
    m_Runtime.down(50, 50);
    EXPECT_EQ(InputManager::getLastEventTime(), static_cast<uint32_t>(m_Runtime.now()));
}

TEST_F(InputManagerTest, TheTotalBlockStopsAPressBeforeArtAndManager) {
    RecordingInputHandler handler;
    InputManager::registerHandler(handler.function(), "h");
    auto panel = hudPanel();
    int artPresses = 0;
    panel->addEventListener("mouseDown", [&](rt::Event&) { ++artPresses; });
    InputManager::setLastEventTime(5);
    // This block acts before the panel hears the press, unlike the world block, which takes the
    // manager's listeners off the stage.
    InputManager::blockAllInput();
    m_Runtime.down(50, 50);
    m_Runtime.up(50, 50);
    EXPECT_EQ(artPresses, 0);
    EXPECT_TRUE(handler.m_Events.empty());
    // Still the marker 5, so the manager did not even note the time of the blocked press.
    EXPECT_EQ(InputManager::getLastEventTime(), 5u);
    InputManager::unblockAllInput();
    m_Runtime.down(50, 50);
    // One press counted in all: the blocked one was dropped and not delivered later.
    EXPECT_EQ(artPresses, 1);
}

// ---- cursors -------------------------------------------------------------------------------------

TEST(CursorManager, SystemCursorsActAndCustomCursorsAreInert) {
    managers::CursorManager::useCursor("ibeam");
    EXPECT_EQ(rt::Mouse::cursor(), "ibeam");
    // Setting, dropping and wiping a custom cursor leaves the manager uninitialised, as the check
    // below shows, while system cursors go through to the mouse.
    managers::CursorManager::setTemp(managers::CursorManager::CUSTOM_HAND);
    managers::CursorManager::dropTemp(managers::CursorManager::CUSTOM_HAND);
    managers::CursorManager::wipeAll();
    EXPECT_FALSE(managers::CursorManager::inited());
    managers::CursorManager::resetCursor();
    EXPECT_EQ(rt::Mouse::cursor(), "auto");
    // The mouse cursor is static state, so it is put back for the tests that run after this one.
    rt::Mouse::reset();
}

} // namespace
