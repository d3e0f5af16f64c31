#pragma once

// A framework instance on a real OpenGL ES context (the shared headless
// window, Mesa's software renderer), for the tests that read drawn pixels
// back. Skips where no such context can be had.

#include "Gpu2DFixture.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "rt/app/Application.h"
#include "rt/image/BitmapData.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/Window.h"

#include "rt/GLTestSupport.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace gpu2d::test {

class Gpu2DGLFixture : public ::testing::Test {
protected:
    Gpu2DGLFixture(int stageWidth, int stageHeight, uint32_t stageColor)
        : mStageWidth(stageWidth), mStageHeight(stageHeight), mStageColor(stageColor) {}

    // Runs frames until the context is ready.
    void SetUp() override {
        VEX_REQUIRE_GL();
        resetGpu2DGlobals();
        nativeStage = rt::NativeStage::create(mStageWidth, mStageHeight,
                                              vex::test::glTestWindow().window->contextFactory());
        nativeStage->setColor(mStageColor);
        gpu = core::Gpu2D::create(core::Gpu2D::RootClass::of<display::Sprite>("[class Sprite]"), nativeStage,
                                  std::nullopt, nullptr, "auto", std::string("baseline"));
        for (int i = 0; i < 10 && !gpu->contextValid(); ++i) {
            clock->advance(1);
            rt::Application::instance().runFrame();
        }
        ASSERT_TRUE(gpu->contextValid());
    }

    void TearDown() override {
        if (gpu)
            gpu->dispose();
        gpu.reset();
        nativeStage.reset();
        resetGpu2DGlobals();
    }

    display::Sprite& root() { return static_cast<display::Sprite&>(*gpu->root()); }
    // Draws the stage and reads the back buffer.
    std::shared_ptr<rt::BitmapData> frame() { return gpu->stage()->drawToBitmapData(nullptr, false); }

    vex::test::ManualClock::Installed clock;
    std::shared_ptr<rt::NativeStage> nativeStage;
    std::shared_ptr<core::Gpu2D> gpu;

private:
    int mStageWidth;
    int mStageHeight;
    uint32_t mStageColor;
};

} // namespace gpu2d::test
