#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/utils/SystemUtil.h"
#include "rt/Application.h"
#include "rt/BitmapData.h"
#include "rt/GLContext3D.h"
#include "rt/NativeStage.h"

#include "rt/GLTestSupport.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace gpu2d;

// The whole path on a real GPU context: display tree, batching, shaders
// assembled from source, a texture from bitmap data, read back from the back buffer.
TEST(GLRendering, DrawsAColouredQuadAndAnImageIntoTheBackBuffer) {
    VEX_REQUIRE_GL();
    vex::test::ManualClock::Installed clock;
    rt::Application::reset();
    utils::SystemUtil::reset();
    core::Gpu2D::resetForTests();

    const auto window = vex::test::glTestWindow().window;
    auto nativeStage = rt::NativeStage::create(64, 64, [window](std::string_view, std::string_view profile) {
        rt::GLContext3D::Options options;
        options.profile = std::string(profile);
        return std::static_pointer_cast<rt::Context3D>(rt::GLContext3D::create(window, options));
    });
    nativeStage->setColor(0x000000);
    auto gpu = core::Gpu2D::create(core::Gpu2D::RootClass::of<display::Sprite>("[class Sprite]"), nativeStage,
                                   std::nullopt, nullptr, "auto", std::string("baseline"));
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i) {
        clock->advance(1);
        rt::Application::instance().runFrame();
    }
    ASSERT_TRUE(gpu->contextValid());

    auto& root = static_cast<display::Sprite&>(*gpu->root());
    root.addChild(std::make_shared<display::Quad>(32, 32, 0xFF0000));
    auto image = root.addChild(
        display::Image::fromBitmapData(rt::BitmapData::create(16, 16, false, 0xFF0000FF), false));
    image->setX(40);
    image->setY(40);

    auto pixels = gpu->stage()->drawToBitmapData(nullptr, false);
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(10, 10), 0xFFFF0000));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(48, 48), 0xFF0000FF));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(60, 4), 0xFF000000));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(36, 36), 0xFF000000));

    gpu->dispose();
    gpu.reset();
    rt::Application::reset();
    utils::SystemUtil::reset();
    core::Gpu2D::resetForTests();
}

} // namespace
