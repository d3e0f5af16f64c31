#pragma once

// A framework instance on a recording GPU context, for the tests that need
// Gpu2D::current() and a context: a 320 x 240 native stage whose Stage3D
// makes RecordingContext3Ds, a manual clock and a fresh application.

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/utils/BlendMode.h"
#include "gpu2d/utils/SystemUtil.h"
#include "rt/app/Application.h"
#include "rt/platform/Mouse.h"
#include "rt/platform/Multitouch.h"
#include "rt/platform/NativeStage.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/gpu/Stage3D.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gpu2d::test {

// Clears what the runtime and the framework keep per process, so that each
// test starts from a fresh application.
inline void resetGpu2DGlobals() {
    rt::Application::reset();
    rt::Multitouch::reset();
    rt::Mouse::reset();
    utils::SystemUtil::reset();
    utils::BlendMode::resetFactors();
    core::Gpu2D::resetForTests();
}

class Gpu2DFixture : public ::testing::Test {
protected:
    explicit Gpu2DFixture(bool handleLostContext = true, std::string profile = "baseline")
        : mProfile(std::move(profile)) {
        resetGpu2DGlobals();
        core::Gpu2D::setHandleLostContext(handleLostContext);
        nativeStage = rt::NativeStage::create(320, 240, rt::RecordingContext3D::factory(latestContext));
    }

    ~Gpu2DFixture() override {
        if (gpu)
            gpu->dispose();
        gpu.reset();
        nativeStage.reset();
        resetGpu2DGlobals();
    }

    // Creates the instance and runs frames until its context is ready.
    void startGpu2D() {
        gpu = core::Gpu2D::create(core::Gpu2D::RootClass::of<display::Sprite>("[class Sprite]"), nativeStage,
                                  std::nullopt, nullptr, "auto", mProfile);
        for (int i = 0; i < 10 && !gpu->contextValid(); ++i)
            runFrame();
        ASSERT_TRUE(gpu->contextValid());
        context().clearRecords();
    }

    void runFrame(double milliseconds = 1) {
        clock->advance(milliseconds);
        rt::Application::instance().runFrame();
    }

    rt::RecordingContext3D& context() { return **latestContext; }
    display::Sprite& root() { return static_cast<display::Sprite&>(*gpu->root()); }

    vex::test::ManualClock::Installed clock;
    std::shared_ptr<std::shared_ptr<rt::RecordingContext3D>> latestContext =
        std::make_shared<std::shared_ptr<rt::RecordingContext3D>>();
    std::shared_ptr<rt::NativeStage> nativeStage;
    std::shared_ptr<core::Gpu2D> gpu;

private:
    std::string mProfile;
};

} // namespace gpu2d::test
