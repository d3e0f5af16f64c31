#include "rt/platform/NativeStage.h"
#include "rt/app/Application.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/events/MouseEvent.h"
#include "rt/gpu/RecordingContext3D.h"

#include "support/ManualClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rt::NativeStage;
using ::testing::ElementsAre;

class NativeStageTest : public ::testing::Test {
protected:
    NativeStageTest() { rt::Application::reset(); }
    ~NativeStageTest() override {
        stage.reset();
        rt::Application::reset();
    }

    void nextFrame() {
        clock->advance(34);
        rt::Application::instance().runFrame();
    }

    // "type x,y" of every mouse event on the stage.
    void recordMouse() {
        for (const char* type : {"mouseDown", "mouseMove", "mouseUp"})
            stage->addEventListener(type, [this](rt::Event& event) {
                auto& mouse = static_cast<rt::MouseEvent&>(event);
                mouseLog.push_back(mouse.type() + " " + std::to_string(static_cast<int>(mouse.stageX())) +
                                   "," + std::to_string(static_cast<int>(mouse.stageY())) +
                                   (mouse.buttonDown() ? " down" : ""));
            });
    }

    vex::test::ManualClock::Installed clock;
    std::shared_ptr<NativeStage> stage = NativeStage::create(320, 240, rt::RecordingContext3D::factory());
    std::vector<std::string> mouseLog;
};

TEST_F(NativeStageTest, ScriptedPointerPlaysOneStepPerFrameInThePumpPhase) {
    stage->attachToApplication(rt::Application::instance());
    recordMouse();
    stage->scriptPointer({{"mouseDown", 10, 20, 1},
                          {"mouseMove", 15, 20, 0},
                          {"mouseMove", 30, 25, 2},
                          {"mouseUp", 30, 25, 1}});
    nextFrame();
    EXPECT_THAT(mouseLog, ElementsAre("mouseDown 10,20 down", "mouseMove 15,20 down"));
    nextFrame();
    EXPECT_EQ(mouseLog.size(), 2u);
    nextFrame();
    nextFrame();
    EXPECT_THAT(mouseLog, ElementsAre("mouseDown 10,20 down", "mouseMove 15,20 down", "mouseMove 30,25 down",
                                      "mouseUp 30,25"));
    EXPECT_FALSE(stage->hasScriptedInput());
    EXPECT_EQ(stage->mouseX(), 30);
}

TEST_F(NativeStageTest, ForwardsEnterFrameUntilDetached) {
    int frames = 0;
    stage->addEventListener("enterFrame", [&](rt::Event&) { ++frames; });
    stage->attachToApplication(rt::Application::instance());
    nextFrame();
    nextFrame();
    stage->detachFromApplication();
    nextFrame();
    EXPECT_EQ(frames, 2);
}

TEST_F(NativeStageTest, ResizeDispatchesOnlyForANewSize) {
    int resizes = 0;
    stage->addEventListener("resize", [&](rt::Event&) { ++resizes; });
    stage->resize(320, 240);
    stage->resize(640, 480);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(stage->stageWidth(), 640);
    EXPECT_EQ(stage->stageHeight(), 480);
}

TEST_F(NativeStageTest, KeyListenersCanPreventTheDefaultAction) {
    uint32_t keyCode = 0;
    stage->addEventListener("keyDown", [&](rt::Event& event) {
        keyCode = static_cast<rt::KeyboardEvent&>(event).keyCode();
        event.preventDefault();
    });
    EXPECT_TRUE(stage->injectKey("keyDown", 0, 16777238));
    EXPECT_EQ(keyCode, 16777238u);
    EXPECT_FALSE(stage->injectKey("keyUp", 0, 16777238));
}

TEST_F(NativeStageTest, HasOneStage3DThatGetsContextsFromTheFactory) {
    ASSERT_EQ(stage->stage3Ds().size(), 1u);
    const auto& stage3D = stage->stage3Ds()[0];
    stage3D->requestContext3D("auto", "baseline");
    nextFrame();
    ASSERT_NE(stage3D->context3D(), nullptr);
    EXPECT_EQ(stage3D->context3D()->driverInfo(), "Recording");
}

} // namespace
