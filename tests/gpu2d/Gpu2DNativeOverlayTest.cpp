/*
 * Checks the native overlay that lies over the GPU picture, and the text panel placed in it when
 * an instance fails fatally. The first tests use the recording context and inspect the overlay's
 * properties and the native stage's composited picture. The later ones use a real GL context with
 * a layer compositor on the shared window, where the native and GPU layers touch the same GL
 * state. Both groups judge pictures by counting pixels near a colour, since glyph edges are
 * blended.
 */
#include "Gpu2DFixture.h"
#include "Gpu2DGLFixture.h"

#include "gpu2d/display/Image.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/textures/Texture.h"
#include "rt/display/NativeLayerCompositor.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/gpu/Context3D.h"
#include "rt/image/BitmapData.h"
#include "rt/text/Font.h"
#include "rt/text/TextField.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gpu2d::test {
namespace {

constexpr uint32_t kPanelColor = 0x440000;

// Pixels of the area whose every channel is within tolerance of the colour.
int countPixelsNear(const rt::BitmapData& bitmap, const rt::Rectangle& area, uint32_t color, int tolerance) {
    int count = 0;
    // Fractional edges are cut to whole pixels and the right and bottom ones are left out, so an
    // area from 0 to 6 covers columns 0 to 5.
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
            // An area may reach past the bitmap; the part outside counts as not matching.
            if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height())
                continue;
            const uint32_t pixel = bitmap.getPixel(x, y);
            bool isNear = true;
            // Shifts 0, 8 and 16 visit blue, green and red; alpha is ignored.
            for (int shift = 0; shift < 24; shift += 8) {
                const int difference =
                    static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((color >> shift) & 0xFF);
                isNear = isNear && difference <= tolerance && difference >= -tolerance;
            }
            count += isNear ? 1 : 0;
        }
    }
    return count;
}

// The overlay's only child as a text field (the fatal panel).
std::shared_ptr<rt::TextField> fatalPanel(const core::Gpu2D& gpu) {
    const rt::Sprite& overlay = *gpu.nativeOverlay();
    // An empty overlay, or one with several children, gives null, as does a child that is no text
    // field. Callers assert on the pointer before they use it.
    if (overlay.numChildren() != 1)
        return nullptr;
    return std::dynamic_pointer_cast<rt::TextField>(overlay.getChildAt(0));
}

class Gpu2DNativeOverlayTest : public Gpu2DFixture {
protected:
    // Passing false turns off the handling of lost contexts, which makes a loss fatal instead of
    // something to recover from.
    Gpu2DNativeOverlayTest() : Gpu2DFixture(false) {
        // The static loads the fonts once per process, while the constructor runs for each test
        // and checks the stored result.
        static const bool areFontsLoaded = rt::Font::loadBundledFonts(vex::test::bundledFontFolder());
        EXPECT_TRUE(areFontsLoaded);
    }
};

TEST_F(Gpu2DNativeOverlayTest, OverlayCoversTheViewportInStageUnits) {
    startGpu2D();
    const std::shared_ptr<rt::Sprite> overlay = gpu->nativeOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parent(), nativeStage.get());

    // The overlay maps the 320 x 240 stage onto the viewport: 160 / 320 = 0.5 across and 480 / 240
    // = 2 down. The new viewport reaches the overlay during render().
    gpu->viewPort() = rt::Rectangle(10, 20, 160, 480);
    gpu->render();
    EXPECT_EQ(overlay->x(), 10);
    EXPECT_EQ(overlay->y(), 20);
    EXPECT_EQ(overlay->scaleX(), 0.5);
    EXPECT_EQ(overlay->scaleY(), 2);

    gpu->dispose();
    // The local shared pointer keeps the overlay alive, so its detachment can still be seen after
    // dispose().
    EXPECT_EQ(overlay->parent(), nullptr);
}

TEST_F(Gpu2DNativeOverlayTest, FatalErrorsShowAPanelOnTheNativeStage) {
    struct Case {
        const char* name;
        // Runs after the loop has made a new native stage, and must leave gpu pointing at an
        // instance, because the frames below use it unchecked.
        std::function<void()> fail;
        const char* message;
    };
    const Case cases[] = {
        {"lost context",
         [this] {
             startGpu2D();
             gpu->start();
             context().simulateContextLoss();
         },
         "Fatal error: The application lost the device context!"},
        {"no context",
         [this] {
             nativeStage->setContextFactory(
                 [](std::string_view, std::string_view) -> std::shared_ptr<rt::Context3D> {
                     return nullptr;
                 });
             // startGpu2D() cannot serve here, since it asserts that a valid context arrives.
             gpu = core::Gpu2D::create(core::Gpu2D::RootClass::of<display::Sprite>("[class Sprite]"),
                                       nativeStage, std::nullopt, nullptr, "auto", std::string("baseline"));
         },
         "Context3D not available! Possible reasons: wrong renderMode or missing device support."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The instance of the previous case has to let go of its native stage before both are
        // replaced. The new stage also brings back the recording factory.
        if (gpu)
            gpu->dispose();
        gpu.reset();
        nativeStage = rt::NativeStage::create(320, 240, rt::RecordingContext3D::factory(latestContext));
        nativeStage->setColor(0x000080);

        each.fail();
        // The native stage is not attached to the application, so nextFrame() is called by hand.
        // Several rounds also show that repeated frames do not add a second panel, which would
        // make fatalPanel() return null.
        for (int i = 0; i < 5; ++i) {
            runFrame();
            gpu->nextFrame();
        }
        EXPECT_FALSE(gpu->contextValid());
        EXPECT_FALSE(gpu->isStarted());

        const std::shared_ptr<rt::TextField> panel = fatalPanel(*gpu);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->text(), each.message);
        const rt::TextFormat format = panel->getTextFormat();
        EXPECT_EQ(format.font, "Verdana");
        EXPECT_EQ(format.size, 12);
        EXPECT_EQ(format.color, 0xFFFFFFu);
        EXPECT_EQ(format.align, "center");
        EXPECT_EQ(panel->width(), 240);
        // Centred on the stage: (320 - 240) / 2 = 40. The height depends on how the text wraps, so
        // y is checked against the measured height.
        EXPECT_EQ(panel->x(), 40);
        EXPECT_EQ(panel->y(), (240 - panel->height()) * 0.5);
        EXPECT_GE(panel->numLines(), 1);
        EXPECT_GT(panel->textWidth(), 0);

        // The picture the window shows over the stage colour: the dark red
        // panel in the middle, with white text in it.
        const std::shared_ptr<rt::BitmapData> frame = nativeStage->composite();
        const rt::Rectangle area(panel->x(), panel->y(), panel->width(), panel->height());
        const int panelPixels = static_cast<int>(area.width * area.height);
        // One pixel in from the corner is background, clear of the centred text.
        EXPECT_EQ(frame->getPixel(static_cast<int>(area.x) + 1, static_cast<int>(area.y) + 1), kPanelColor);
        EXPECT_GT(countPixelsNear(*frame, area, kPanelColor, 0), panelPixels / 2);
        // The tolerance admits blended glyph pixels that are nearly white; the background is
        // matched exactly.
        EXPECT_GT(countPixelsNear(*frame, area, 0xFFFFFF, 0x30), 50);
        EXPECT_EQ(frame->getPixel(5, 5), 0x000080u);
    }
}

// This fixture does not set the lost-context switch itself, so the state left by
// resetGpu2DGlobals() applies.
class Gpu2DNativeOverlayGLTest : public Gpu2DGLFixture {
protected:
    // The shared test window's size; the framework's switch for lost contexts is off.
    Gpu2DNativeOverlayGLTest() : Gpu2DGLFixture(64, 64, 0x000080) {}
};

TEST_F(Gpu2DNativeOverlayGLTest, ALostContextLeavesThePanelInTheWindowsFrame) {
    static const bool areFontsLoaded = rt::Font::loadBundledFonts(vex::test::bundledFontFolder());
    ASSERT_TRUE(areFontsLoaded);
    const std::shared_ptr<rt::Window>& window = vex::test::glTestWindow().window;
    rt::NativeLayerCompositor compositor(window, nativeStage);
    gpu->start();

    gpu->context()->simulateContextLoss();
    for (int i = 0; i < 5; ++i) {
        clock->advance(1);
        rt::Application::instance().runFrame();
        // The order matters: the window is cleared, the instance takes its turn, and the native
        // layer goes on top last. Clearing later would wipe what was drawn.
        compositor.clearFrame();
        gpu->nextFrame();
        compositor.composite();
    }
    ASSERT_NE(fatalPanel(*gpu), nullptr);

    // As a headless run's screenshot would see it: the panel over the stage
    // colour, white text on dark red, in the middle of the window.
    const std::shared_ptr<rt::BitmapData> frame = window->readFrame();
    const rt::Rectangle panelArea(8, 0, 48, 64);
    EXPECT_GT(countPixelsNear(*frame, panelArea, kPanelColor, 2), 48 * 64 / 4);
    EXPECT_GT(countPixelsNear(*frame, panelArea, 0xFFFFFF, 0x30), 20);
    // All 6 * 64 = 384 pixels of the left strip must keep the stage colour, so the panel may not
    // spread to the window's edge.
    EXPECT_EQ(countPixelsNear(*frame, rt::Rectangle(0, 0, 6, 64), 0x000080, 2), 6 * 64);
}

// The native layer's uploads share the GL context with the GPU layer: a
// texture of odd width in a 2-byte format made after them keeps its rows
// (each row's first pixels are red, the rest blue, in every row).
TEST_F(Gpu2DNativeOverlayGLTest, TexturesUploadedAfterTheNativeLayerKeepTheirRows) {
    const std::shared_ptr<rt::Window>& window = vex::test::glTestWindow().window;
    rt::NativeLayerCompositor compositor(window, nativeStage);
    gpu->start();
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0x00FF00, 1);
    shape->graphics().drawRect(0, 0, 10, 10);
    shape->graphics().endFill();
    nativeStage->addChild(shape);
    // A whole upload, then a part: both set the pixel-store state they need.
    for (int frame = 0; frame < 2; ++frame) {
        clock->advance(1);
        rt::Application::instance().runFrame();
        // The shape moves from x = 30 to x = 50, so the second composite has a change to upload.
        shape->setX(30 + frame * 20);
        compositor.composite();
    }

    // At 2 bytes a pixel a row takes 66 bytes, which is no multiple of 4. Under GL's default
    // unpack alignment of 4, rows would be read 68 bytes apart and each would start further off.
    constexpr int kWidth = 33;
    constexpr int kHeight = 24;
    auto bitmap = rt::BitmapData::create(kWidth, kHeight, true, 0xFF0000FF);
    bitmap->fillRect(rt::Rectangle(0, 0, 4, kHeight), 0xFFFF0000);
    for (const char* format : {"bgraPacked4444", "bgrPacked565"}) {
        SCOPED_TRACE(format);
        auto image = std::make_shared<display::Image>(
            textures::Texture::fromBitmapData(bitmap, false, false, 1, format, false));
        root().addChild(image);
        compositor.composite();
        const std::shared_ptr<rt::BitmapData> pixels = frame();
        // Column 1 lies in the four red columns and column 20 in the blue rest. Checking every row
        // catches a drift that grows downwards. The limits 0xC0 and 0x40 leave room for the few
        // bits per channel.
        for (int y = 0; y < kHeight; ++y) {
            const uint32_t left = pixels->getPixel(1, y);
            const uint32_t right = pixels->getPixel(20, y);
            EXPECT_GT(left >> 16 & 0xFF, 0xC0u) << "row " << y;
            EXPECT_LT(left & 0xFF, 0x40u) << "row " << y;
            EXPECT_GT(right & 0xFF, 0xC0u) << "row " << y;
        }
        // The next format must be judged by its own image, not by this one.
        image->removeFromParent(true);
    }
}

} // namespace
} // namespace gpu2d::test
