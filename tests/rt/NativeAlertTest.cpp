/*
 * Shows alerts through three implementations and checks when their button callbacks run. The
 * headless one answers by itself after a set time, the window one waits for a click or Enter on
 * the stage, and the recording one waits for the test to press. Callbacks append to a shared list,
 * so its contents show both the order of presses and that none ran twice. Time comes from a manual
 * clock, which makes the delays exact.
 */
#include "rt/platform/NativeAlert.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/platform/NativeStage.h"

#include "support/ManualClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

class NativeAlertTest : public ::testing::Test {
protected:
    NativeAlertTest() {
        rt::Application::reset();
        rt::Config::instance().reset();
        // Other channels are ignored, so unrelated log lines cannot upset the exact comparison of
        // logLines.
        previousSink = rt::Log::setSink([this](rt::LogLevel, std::string_view channel, std::string_view message) {
            if (channel == "NativeAlert")
                logLines.emplace_back(message);
        });
    }
    ~NativeAlertTest() override {
        rt::Log::setSink(previousSink);
        rt::Application::reset();
        rt::Config::instance().reset();
    }

    // The clock moves first, so the frame that follows already sees the new time and can run
    // whatever has fallen due.
    void runFor(double milliseconds) {
        clock->advance(milliseconds);
        rt::Application::instance().runFrame();
    }

    vex::test::ManualClock::Installed clock;
    rt::Log::Sink previousSink;
    std::vector<std::string> logLines;
    std::vector<std::string> pressed;
};

TEST_F(NativeAlertTest, HeadlessAlertsAreLoggedAndEachPressedAfterTheAutoAnswerTime) {
    rt::HeadlessNativeAlert alert;
    alert.show("Server", "No connection", "OK", [this] { pressed.push_back("first"); });
    runFor(100);
    alert.show("", "Try again", "Retry", [this] { pressed.push_back("second"); });
    EXPECT_THAT(logLines, ElementsAre("alert: Server: No connection", "alert: : Try again"));

    // The first alert was shown at 0 ms and the second at 100 ms. The steps below reach 499, 500,
    // 599 and 600 ms, one millisecond before each deadline and then exactly on it.
    runFor(399);
    EXPECT_TRUE(pressed.empty());
    runFor(1); // 500 ms after the first
    EXPECT_THAT(pressed, ElementsAre("first"));
    runFor(99);
    EXPECT_THAT(pressed, ElementsAre("first"));
    runFor(1); // 500 ms after the second
    EXPECT_THAT(pressed, ElementsAre("first", "second"));
    runFor(5000);
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(NativeAlertTest, TheAutoAnswerTimeIsASetting) {
    rt::Config::instance().set("alertAutoAnswerMs", 50);
    rt::HeadlessNativeAlert alert;
    alert.show("t", "m", "OK", [this] { pressed.push_back("pressed"); });
    runFor(50);
    EXPECT_THAT(pressed, ElementsAre("pressed"));
}

TEST_F(NativeAlertTest, WindowAlertsOpenOneAtATimeAndAnswerTheButtonAndEnter) {
    auto stage = rt::NativeStage::create(1024, 768);
    rt::WindowNativeAlert alert(stage);
    alert.show("Title", "First", "OK", [this] { pressed.push_back("first"); });
    alert.show("Title", "Second", "OK", [this] { pressed.push_back("second"); });
    ASSERT_TRUE(alert.isOpen());
    // The open alert is not counted as waiting, and just one of the two is on the stage.
    EXPECT_EQ(alert.waitingCount(), 1u);
    EXPECT_EQ(stage->numChildren(), 1);

    // A press and release on the button clicks it.
    const rt::Rectangle bounds = alert.button()->getBounds(stage.get());
    // The bounds were taken relative to the stage, so their centre can be injected as a stage
    // position.
    const double x = bounds.x + bounds.width / 2;
    const double y = bounds.y + bounds.height / 2;
    stage->injectMouse("mouseDown", x, y);
    stage->injectMouse("mouseUp", x, y);
    EXPECT_THAT(pressed, ElementsAre("first"));
    // No frame is run in between: answering the first alert has to open the next one within the
    // same mouse event.
    ASSERT_TRUE(alert.isOpen());
    EXPECT_EQ(alert.waitingCount(), 0u);

    // Enter presses the second; other keys do nothing.
    stage->injectKey(rt::KeyboardEvent::kKeyDown, 'a', 65);
    EXPECT_THAT(pressed, ElementsAre("first"));
    stage->injectKey(rt::KeyboardEvent::kKeyDown, 13, 13);
    EXPECT_THAT(pressed, ElementsAre("first", "second"));
    EXPECT_FALSE(alert.isOpen());
    EXPECT_EQ(stage->numChildren(), 0);

    // With no alert open, Enter must have no effect, so the last callback does not run again.
    stage->injectKey(rt::KeyboardEvent::kKeyDown, 13, 13);
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(NativeAlertTest, TheModalKeepsThePointerFromWhatIsBeneath) {
    auto stage = rt::NativeStage::create(1024, 768);
    auto beneath = rt::Sprite::create();
    beneath->graphics().beginFill(0xFF0000);
    beneath->graphics().drawRect(0, 0, 1024, 768);
    beneath->graphics().endFill();
    stage->addChild(beneath);
    rt::WindowNativeAlert alert(stage);
    alert.show("", "Message", "OK", {});
    // The sprite covers the whole stage and would be hit at (5, 5) if the alert did not take the
    // pointer there, far from the centre.
    EXPECT_NE(stage->pointerTargetAt(5, 5), beneath.get());
}

TEST_F(NativeAlertTest, RecordingAlertKeepsEveryAlertAndPressesEachOnce) {
    rt::RecordingNativeAlert alert;
    // The alert lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // previous alert is installed again before this one goes out of scope.
    auto previous = rt::NativeAlert::install(std::shared_ptr<rt::RecordingNativeAlert>(&alert, [](auto*) {}));
    rt::NativeAlert::shared().show("a", "b", "OK", [this] { pressed.push_back("one"); });
    rt::NativeAlert::shared().show("c", "d", "OK", [this] { pressed.push_back("two"); });
    rt::NativeAlert::install(previous);

    ASSERT_EQ(alert.alerts().size(), 2u);
    EXPECT_EQ(alert.alerts()[1].message, "d");
    // Pressing out of order shows that an index keeps naming the same alert. A second press of 1
    // and the index 2, one past the end, both return false.
    EXPECT_TRUE(alert.press(1));
    EXPECT_FALSE(alert.press(1));
    EXPECT_FALSE(alert.press(2));
    EXPECT_TRUE(alert.press(0));
    EXPECT_THAT(pressed, ElementsAre("two", "one"));
}

} // namespace
