/*
 * Checks helpers that carry data between the native display list and the 2D GPU framework: bitmap
 * format choice, colour filters, key events, hit queries, tree teardown, and textures made from
 * art, text or GPU objects. Most tests run on plain objects without a context. The last one sets
 * up a stage with a GL context, places converted art on it and reads pixels back. It releases the
 * image before the context and clears the static state at the end, so later tests start fresh.
 */
#include "engine/display/Gpu2DUtils.h"

#include "engine/display/ColorFilter.h"
#include "engine/objects/DisposableImage.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/KeyboardEvent.h"
#include "gpu2d/filters/ColorMatrixFilter.h"
#include "gpu2d/textures/RenderTexture.h"
#include "gpu2d/textures/Texture.h"
#include "gpu2d/utils/SystemUtil.h"
#include "rt/app/Application.h"
#include "rt/display/Sprite.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/geom/Rectangle.h"
#include "rt/gpu/GLContext3D.h"
#include "rt/image/BitmapData.h"
#include "rt/platform/NativeStage.h"

#include "rt/GLTestSupport.h"
#include "rt/NativeDisplaySupport.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Gpu2DUtils;

TEST(Gpu2DUtils, FormatScanStopsAtTheFirstTranslucentPixel) {
    auto opaque = rt::BitmapData::create(4, 3, false, 0xFF102030);
    EXPECT_EQ(Gpu2DUtils::detectRequiredFormat(*opaque), "bgrPacked565");
    auto lastTranslucent = rt::BitmapData::create(4, 3, true, 0xFF102030);
    // (3, 2) is the last pixel of a 4 by 3 bitmap, so a scan that ended early or skipped the last
    // row or column would still answer with the opaque format.
    lastTranslucent->setPixel32(3, 2, 0x80102030);
    EXPECT_EQ(Gpu2DUtils::detectRequiredFormat(*lastTranslucent), "bgraPacked4444");
}

TEST(Gpu2DUtils, ColorFilterKeepsOnlyTheLastAdjustment) {
    engine::ColorFilter filter;
    const std::vector<double> identity = filter.matrix();
    filter.setBrightness(-0.25);
    const std::vector<double> brightened = filter.matrix();
    EXPECT_NE(brightened, identity);
    // Each adjustment starts again from the identity matrix and does not add to the one before.
    // After brightness and then hue, the matrix equals that of a filter which only had its hue
    // adjusted, yet brightness() still reports the -0.25 set earlier.
    filter.setHue(0.5);
    gpu2d::filters::ColorMatrixFilter hueOnly;
    hueOnly.adjustHue(0.5);
    EXPECT_EQ(filter.matrix(), hueOnly.matrix());
    EXPECT_DOUBLE_EQ(filter.brightness(), -0.25);
    EXPECT_DOUBLE_EQ(filter.hue(), 0.5);
}

TEST(Gpu2DUtils, FlagsAndSmallHelpers) {
    Gpu2DUtils::resetForTests();
    // The restore flag is sticky: once it is true, setting it to false has no effect.
    Gpu2DUtils::setNeedsContextRestore(true);
    Gpu2DUtils::setNeedsContextRestore(false);
    EXPECT_TRUE(Gpu2DUtils::getNeedsContextRestore());
    Gpu2DUtils::setInBackground(true);
    EXPECT_TRUE(Gpu2DUtils::getInBackground());
    Gpu2DUtils::resetForTests();

    const auto grey = Gpu2DUtils::createGreyscaleFilter(0.7);
    // The 20 entries form four rows of five, so index 15 opens the fourth row and index 18 is the
    // fourth entry of that row.
    ASSERT_EQ(grey->matrix().size(), 20u);
    EXPECT_DOUBLE_EQ(grey->matrix()[15], 1.0 / 3);
    EXPECT_DOUBLE_EQ(grey->matrix()[18], 1);

    // The character code 65 and the key code 30 differ on purpose, as do the neighbouring modifier
    // flags, so a swapped argument in the conversion shows up below.
    gpu2d::events::KeyboardEvent key("keyDown", 65, 30, 0, true, false, true);
    auto converted = Gpu2DUtils::flashKeyboardEventFromGpu2DEvent(key);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->type(), "keyDown");
    EXPECT_EQ(converted->keyCode(), 30u);
    EXPECT_TRUE(converted->ctrlKey());
    EXPECT_FALSE(converted->altKey());
    EXPECT_TRUE(converted->shiftKey());
    // An event that is not a keyboard event converts to null.
    EXPECT_EQ(Gpu2DUtils::flashKeyboardEventFromGpu2DEvent(gpu2d::events::Event("added")), nullptr);

    auto quad = Gpu2DUtils::drawQuad(10, 20, 0xFF0000, 0.5);
    EXPECT_DOUBLE_EQ(quad->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(quad->height(), 20);
}

TEST(Gpu2DUtils, PointQueryGivesLeavesTopmostFirstAndDetachFreesTheTree) {
    // The group holds a 20 by 20 quad, and a 10 by 10 quad shifted to x 5 lies above it. The point
    // (8, 8) is inside both. Only the quads are reported and not the group around them, and the
    // quad added to the root later comes first because it is drawn on top.
    auto root = std::make_shared<gpu2d::display::Sprite>();
    auto group = root->addChild(std::make_shared<gpu2d::display::Sprite>());
    auto under = group->addChild(std::make_shared<gpu2d::display::Quad>(20, 20));
    auto over = root->addChild(std::make_shared<gpu2d::display::Quad>(10, 10));
    over->setX(5);
    const auto hits = Gpu2DUtils::getObjectsUnderPoint(*root, rt::Point(8, 8));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], over.get());
    EXPECT_EQ(hits[1], under.get());
    EXPECT_TRUE(Gpu2DUtils::getObjectsUnderPoint(*root, rt::Point(50, 50)).empty());

    // Teardown goes through nested containers: the group loses its child as well as the root
    // losing the group. The shared pointers held here keep the objects alive, so their state can
    // still be read afterwards.
    Gpu2DUtils::destroyRecursive(root.get());
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_EQ(group->numChildren(), 0);
    EXPECT_EQ(under->parent(), nullptr);
}

// The whole path on a real GPU: vector art drawn by the native renderer,
// uploaded as a texture and drawn by the 2D framework into the back buffer.
TEST(Gpu2DUtils, VectorArtReachesTheBackBufferAtItsPlaceAndSize) {
    VEX_REQUIRE_GL();
    vex::test::ManualClock::Installed clock;
    rt::Application::reset();
    gpu2d::utils::SystemUtil::reset();
    gpu2d::core::Gpu2D::resetForTests();

    const auto window = vex::test::glTestWindow().window;
    auto nativeStage = rt::NativeStage::create(64, 64, [window](std::string_view, std::string_view profile) {
        rt::GLContext3D::Options options;
        options.profile = std::string(profile);
        return std::static_pointer_cast<rt::Context3D>(rt::GLContext3D::create(window, options));
    });
    // A black stage makes every pixel beside the art read as opaque black in the checks below.
    nativeStage->setColor(0x000000);
    auto gpu = gpu2d::core::Gpu2D::create(
        gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"), nativeStage,
        std::nullopt, nullptr, "auto", std::string("baseline"));
    // The context is created while frames run, so the loop steps the clock and the application
    // until it is valid, for at most 10 frames.
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i) {
        clock->advance(1);
        rt::Application::instance().runFrame();
    }
    ASSERT_TRUE(gpu->contextValid());

    // A 20 by 10 red rectangle whose art starts 5 pixels left of and 3 above its origin.
    auto art = vex::test::filledSprite(-5, -3, 20, 10, 0xFF0000);
    // The art's own position must not leak into the result. The image is placed by its own x and y
    // alone, and 500 would put it far outside the 64 pixel stage.
    art->setX(500);
    auto image = Gpu2DUtils::fromFlashDisplayObject(*art);
    EXPECT_DOUBLE_EQ(image->width(), 20);
    EXPECT_DOUBLE_EQ(image->height(), 10);
    // The image's top left corner lands here, without the art's offset of -5 and -3, so it covers
    // columns 30 to 49 and rows 40 to 49. The checks take two points just inside opposite corners
    // and three points just outside the right, bottom and left edges.
    image->setX(30);
    image->setY(40);
    auto& root = static_cast<gpu2d::display::Sprite&>(*gpu->root());
    root.addChild(image);

    auto pixels = gpu->stage()->drawToBitmapData(nullptr, false);
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(31, 41), 0xFFFF0000));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(48, 48), 0xFFFF0000));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(51, 45), 0xFF000000));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(40, 51), 0xFF000000));
    EXPECT_TRUE(vex::test::colorNear(pixels->getPixel32(29, 45), 0xFF000000));

    // The GPU object read back in its own space; it returns to its place in the tree.
    auto sibling = root.addChild(std::make_shared<gpu2d::display::Quad>(4, 4));
    // With the sibling at the bottom the image sits at index 1, so putting it back at the front of
    // the child list would be noticed.
    root.setChildIndex(sibling.get(), 0);
    auto readBack = Gpu2DUtils::toBitmapData(image.get());
    ASSERT_TRUE(readBack);
    EXPECT_EQ(readBack->width(), 20);
    EXPECT_EQ(readBack->height(), 10);
    EXPECT_TRUE(vex::test::colorNear(readBack->getPixel32(10, 5), 0xFFFF0000));
    // The region is also an output: its width of 10.4 is rounded up to 11 whole pixels and written
    // back, and the texture has that same width.
    rt::Rectangle region(0, 0, 10.4, 10);
    auto rendered = Gpu2DUtils::textureFromDisplayObject(image.get(), &region);
    EXPECT_DOUBLE_EQ(region.width, 11);
    EXPECT_DOUBLE_EQ(rendered->width(), 11);
    EXPECT_EQ(image->parent(), &root);
    EXPECT_EQ(root.getChildIndex(image.get()), 1);
    // Textures made by these helpers belong to the caller, who has to dispose them.
    rendered->dispose();

    vex::test::useBundledFonts();
    auto label = Gpu2DUtils::textureFromText("Play", rt::Value::null());
    EXPECT_GT(label->width(), 10);
    label->dispose();

    // Art without area still gives a texture: an empty 64 by 64 one.
    auto empty = Gpu2DUtils::textureFromFlashDisplayObject(*rt::Sprite::create(), std::nullopt);
    EXPECT_DOUBLE_EQ(empty->width(), 64);
    // At a fractional position the bitmap covers the art's partly covered last column.
    auto fractional = vex::test::filledSprite(0.5, 0, 10.2, 4);
    // The art runs from 0.5 to 10.7, which touches the pixel columns 0 to 10, hence 11. Rounding
    // the width of 10.2 by itself up would give the same number, but rounding it to the nearest
    // would lose a column.
    EXPECT_DOUBLE_EQ(Gpu2DUtils::textureFromFlashDisplayObject(*fractional, std::nullopt)->width(), 11);
    empty->dispose();

    // The image is disposed while the context still exists. Then the framework is disposed and
    // this test's hold on it dropped, before the static state is cleared.
    image->removeFromParent(true);
    gpu->dispose();
    gpu.reset();
    rt::Application::reset();
    gpu2d::utils::SystemUtil::reset();
    gpu2d::core::Gpu2D::resetForTests();
}

} // namespace
