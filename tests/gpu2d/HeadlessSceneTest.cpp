#include "Gpu2DGLFixture.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/textures/RenderTexture.h"
#include "gpu2d/textures/Texture.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "rt/platform/Screenshot.h"

#include "rt/GLTestSupport.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>

namespace {

using namespace gpu2d;

constexpr int kStageSize = 128;
constexpr uint32_t kStageColor = 0x202020;

std::filesystem::path testData(const char* name) {
    return vex::test::testDataFolder() / "gpu2d" / name;
}

std::shared_ptr<display::Quad> quadAt(double x, double y, double size, uint32_t color) {
    auto quad = std::make_shared<display::Quad>(size, size, color);
    quad->setX(x);
    quad->setY(y);
    return quad;
}

// A 128 x 128 stage on the shared headless window.
class HeadlessSceneTest : public gpu2d::test::Gpu2DGLFixture {
protected:
    HeadlessSceneTest() : Gpu2DGLFixture(kStageSize, kStageSize, kStageColor) {}
};

// Every feature of the tree at once, drawn by one real frame and read back
// from the back buffer: solid colours must come back exactly, blends within
// one step of rounding.
TEST_F(HeadlessSceneTest, RendersTheTreeAndReadsExactPixelsBack) {
    // Coloured quad.
    root().addChild(quadAt(0, 0, 40, 0xFF0000));

    // A PNG, magnified without smoothing: 4 x 4 texel quadrants of green,
    // blue, yellow and half-transparent white become 16 x 16 pixel squares.
    const rt::ImageDecoder::Result decoded = rt::ImageDecoder::decodeFile(testData("quadrants.png"));
    ASSERT_TRUE(decoded) << decoded.error;
    auto image = display::Image::fromBitmapData(decoded.bitmap, false);
    image->setSmoothing("none");
    image->setX(48);
    image->setScaleX(4);
    image->setScaleY(4);
    root().addChild(image);

    // Half-transparent white.
    auto translucent = quadAt(88, 0, 40, 0xFFFFFF);
    translucent->setAlpha(0.5);
    root().addChild(translucent);

    // A 20 x 20 square turned by 45 degrees about its centre (20, 64).
    auto turned = std::make_shared<display::Sprite>();
    turned->addChild(quadAt(-10, -10, 20, 0x0000FF));
    turned->setX(20);
    turned->setY(64);
    turned->setRotation(std::numbers::pi / 4);
    root().addChild(turned);

    // A 40 x 40 quad seen through a 24 x 24 clip rectangle.
    auto clipped = std::make_shared<display::Sprite>();
    clipped->addChild(quadAt(0, 0, 40, 0xFF00FF));
    clipped->setClipRect(rt::Rectangle(0, 0, 24, 24));
    clipped->setX(48);
    clipped->setY(48);
    root().addChild(clipped);

    // A render texture with two quads drawn into it, shown by an image.
    auto renderTexture = std::make_shared<textures::RenderTexture>(32, 32, false);
    auto yellow = quadAt(0, 0, 16, 0xFFFF00);
    auto cyan = quadAt(16, 16, 16, 0x00FFFF);
    renderTexture->drawBundled([&] {
        renderTexture->draw(yellow.get());
        renderTexture->draw(cyan.get());
    });
    auto rendered = std::make_shared<display::Image>(renderTexture);
    rendered->setX(88);
    rendered->setY(88);
    root().addChild(rendered);

    gpu->nextFrame();
    const auto frame = rt::Screenshot::readBackBuffer(*gpu->context());
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), kStageSize);

    struct Probe {
        int x;
        int y;
        uint32_t color;
        int tolerance;
        const char* what;
    };
    const Probe probes[] = {
        {10, 10, 0xFFFF0000, 0, "coloured quad"},
        {44, 20, 0xFF202020, 0, "stage colour between objects"},
        {52, 4, 0xFF00FF00, 0, "image, top-left texels (rows are not flipped)"},
        {76, 12, 0xFF0000FF, 0, "image, top-right texels"},
        {50, 30, 0xFFFFFF00, 0, "image, bottom-left texels"},
        // Premultiplied 0x80 white over 0x20: 128 + 32 * 127 / 255.
        {70, 20, 0xFF909090, 1, "image, half-transparent texels"},
        // 0.5 * 255 + 0.5 * 32.
        {100, 20, 0xFF8F8F8F, 1, "quad at alpha 0.5"},
        {20, 64, 0xFF0000FF, 0, "turned square, centre"},
        {32, 64, 0xFF0000FF, 0, "turned square, corner beyond the unturned square"},
        {28, 72, 0xFF202020, 0, "turned square, where the unturned one would reach"},
        {50, 50, 0xFFFF00FF, 0, "inside the clip rectangle"},
        {71, 71, 0xFFFF00FF, 0, "clip rectangle, last pixel"},
        {76, 60, 0xFF202020, 0, "clipped away"},
        {60, 76, 0xFF202020, 0, "clipped away below"},
        {92, 92, 0xFFFFFF00, 0, "render texture, first quad"},
        {108, 108, 0xFF00FFFF, 0, "render texture, second quad"},
        {108, 92, 0xFF202020, 0, "render texture, transparent part"},
    };
    for (const Probe& probe : probes)
        EXPECT_TRUE(vex::test::colorNear(frame->getPixel32(probe.x, probe.y), probe.color, probe.tolerance))
            << probe.what << " at " << probe.x << ", " << probe.y;

    // The same frame as a PNG file.
    vex::test::TempDir folder;
    ASSERT_TRUE(rt::Screenshot::writeBackBuffer(*gpu->context(), folder.file("frame.png")));
    const rt::ImageDecoder::Result written = rt::ImageDecoder::decodeFile(folder.file("frame.png"));
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(written.bitmap->getPixel32(100, 20), frame->getPixel32(100, 20));
    EXPECT_EQ(written.bitmap->getPixel32(92, 92), frame->getPixel32(92, 92));

    renderTexture->dispose();
}

} // namespace
