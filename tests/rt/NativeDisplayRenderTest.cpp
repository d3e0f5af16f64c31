/*
 * Draws display objects through a stage and reads the picture back, both as a finished frame and
 * as the layer that lies over it. One group of tests checks colours: a full scene against fixed
 * points and a stored reference picture, texts, masks and colour transforms. The other checks how
 * little is redrawn: each render reports the area that changed since the one before and so uses it
 * up, which makes the order of changes and renders matter. The last test follows a changed area up
 * to a real window through the compositor.
 */
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "rt/platform/NativeStage.h"
#include "rt/image/PngWriter.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/display/Bitmap.h"
#include "rt/display/NativeLayerCompositor.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/filters/DropShadowFilter.h"
#include "rt/filters/GlowFilter.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFieldAutoSize.h"

#include "GLTestSupport.h"
#include "NativeDisplaySupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using rt::Rectangle;
using rt::Sprite;
using vex::test::colorNear;

// Holds no alpha byte. Checks against frame pixels have to add 0xFF000000.
constexpr uint32_t kStageColor = 0x1A1A2E;

std::shared_ptr<rt::TextField> label(const std::string& text, const std::string& font, double size, uint32_t color) {
    auto field = rt::TextField::create();
    field->setEmbedFonts(true);
    // The default format applies to text set afterwards, so it has to come before setText. With
    // automatic sizing the field then fits its text, and callers can use its width and height to
    // place it.
    field->setDefaultTextFormat(rt::TextFormat(font, size, color));
    field->setAutoSize(rt::TextFieldAutoSize::kLeft);
    field->setText(text);
    return field;
}

// A gradient panel, a rounded button with a label and a glow, a stroked
// path, a radial gradient, a bitmap and texts in both bundled fonts.
void buildScene(rt::NativeStage& stage) {
    stage.setColor(kStageColor);
    auto panel = Sprite::create();
    panel->setX(10);
    panel->setY(10);
    panel->graphics().beginGradientFill("linear", {0x2050A0, 0x80C0FF}, {1, 1}, {0, 255},
                                        rt::createGradientBox(300, 220));
    panel->graphics().drawRoundRect(0, 0, 300, 220, 20);
    panel->graphics().endFill();
    stage.addChild(panel);

    auto button = Sprite::create();
    button->setX(30);
    button->setY(150);
    button->graphics().lineStyle(2, 0x603000);
    button->graphics().beginFill(0xF0A030);
    button->graphics().drawRoundRect(0, 0, 120, 44, 16);
    button->graphics().endFill();
    auto caption = label("Play", "GameFont", 20, 0xFFFFFF);
    // Centres the caption in the 120 by 44 button. This works only because the label already has
    // its text, and with it its final size.
    caption->setX((120 - caption->width()) / 2);
    caption->setY((44 - caption->height()) / 2);
    button->addChild(caption);
    button->setFilters({rt::GlowFilter::create(0xFFFF00, 1, 8, 8, 2, 2)});
    stage.addChild(button);

    auto path = rt::Shape::create();
    path->graphics().lineStyle(3, 0xFFFFFF);
    // The shape itself stays at (0, 0), so these points are stage coordinates and the checks can
    // use them directly.
    path->graphics().moveTo(180, 160);
    path->graphics().lineTo(210, 190);
    path->graphics().curveTo(240, 130, 270, 190);
    path->graphics().lineTo(300, 160);
    stage.addChild(path);

    auto orb = rt::Shape::create();
    // The gradient box is 80 wide and starts at (210, 40). Its middle (250, 80) is also the
    // circle's centre, so the orb is white there.
    orb->graphics().beginGradientFill("radial", {0xFFFFFF, 0x2040FF}, {1, 1}, {0, 255},
                                      rt::createGradientBox(80, 80, 0, 210, 40));
    orb->graphics().drawCircle(250, 80, 40);
    orb->graphics().endFill();
    orb->setFilters({rt::DropShadowFilter::create(4, 45, 0x000000, 0.6, 4, 4)});
    stage.addChild(orb);

    auto checker = rt::BitmapData::create(16, 16, false, 0xFF303030);
    // Two of the four 8 by 8 squares become light: the upper left and the lower right.
    checker->fillRect(0, 0, 8, 8, 0xFFE0E0E0);
    checker->fillRect(8, 8, 8, 8, 0xFFE0E0E0);
    auto bitmap = rt::Bitmap::create(checker);
    bitmap->setX(170);
    bitmap->setY(110);
    stage.addChild(bitmap);

    auto title = label("Vexmoor", "GameFont", 22, 0xFFFFFF);
    title->setX(20);
    title->setY(20);
    stage.addChild(title);
    auto greeting = label("Привет, мир!", "CyrillicFont", 18, 0xFFE080);
    greeting->setX(20);
    greeting->setY(60);
    stage.addChild(greeting);
}

int brightPixels(const rt::BitmapData& frame, const Rectangle& area, uint32_t minimum) {
    int count = 0;
    // The right and bottom edges are left out, and fractions are cut off.
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
            const uint32_t pixel = frame.getPixel32(x, y);
            // Blue is ignored so that warm text counts as bright as well. The greeting's 0xFFE080
            // passes a minimum of 0xD0 by its red and green, while its blue of 0x80 would fail.
            if (((pixel >> 16) & 0xFF) >= minimum && ((pixel >> 8) & 0xFF) >= minimum)
                ++count;
        }
    }
    return count;
}

TEST(NativeDisplayRender, TestSceneMatchesItsReferencePicture) {
    vex::test::useBundledFonts();
    auto stage = rt::NativeStage::create(320, 240, rt::RecordingContext3D::factory());
    buildScene(*stage);
    const auto frame = stage->composite();

    EXPECT_EQ(frame->getPixel32(3, 3), 0xFF000000u | kStageColor);
    // Pixel 15 lies 5.5 of 300 into the gradient, about 1.8 percent. Red goes from 0x20 to 0x80,
    // so it has risen by about 2 to 0x22.
    EXPECT_TRUE(colorNear(frame->getPixel32(15, 120), 0xFF2252A2, 6));
    EXPECT_TRUE(colorNear(frame->getPixel32(305, 120), 0xFF7DBDFD, 6));
    EXPECT_TRUE(colorNear(frame->getPixel32(38, 172), 0xFFF0A030, 1));
    // The outline is 2 wide and centred on the button's edge at x 30, so it covers 29 to 31.
    EXPECT_TRUE(colorNear(frame->getPixel32(30, 172), 0xFF603000, 40));
    // The yellow glow brightens the panel just below the button, not further down.
    const uint32_t glow = frame->getPixel32(90, 198);
    // The button ends at y 194. Row 198 is just inside the glow and row 222 is well past it, in
    // the same column, so the panel's sideways gradient is equal in both.
    const uint32_t plain = frame->getPixel32(90, 222);
    EXPECT_GT(((glow >> 16) & 0xFF) - ((plain >> 16) & 0xFF), 40u);
    EXPECT_GT(((glow >> 8) & 0xFF) - ((plain >> 8) & 0xFF), 30u);
    // Yellow has no blue in it, so the glow may lift red and green but hardly blue.
    EXPECT_LE(glow & 0xFF, (plain & 0xFF) + 8);
    // Halfway along the first line, from (180, 160) to (210, 190).
    EXPECT_TRUE(colorNear(frame->getPixel32(195, 175), 0xFFFFFFFF, 8));
    EXPECT_TRUE(colorNear(frame->getPixel32(250, 80), 0xFFFFFFFF, 8));
    EXPECT_EQ(frame->getPixel32(172, 112), 0xFFE0E0E0u);
    // The bitmap starts at (170, 110), so this is its pixel (10, 2), in the dark upper right
    // square.
    EXPECT_EQ(frame->getPixel32(180, 112), 0xFF303030u);
    // Texts are checked by counting bright pixels in their area, since the exact edge of a letter
    // depends on the font rendering.
    EXPECT_GT(brightPixels(*frame, Rectangle(20, 20, 110, 30), 0xF0), 40);
    EXPECT_GT(brightPixels(*frame, Rectangle(20, 60, 130, 26), 0xD0), 40);
    EXPECT_GT(brightPixels(*frame, Rectangle(60, 155, 60, 34), 0xF0), 20);

    const std::filesystem::path reference = vex::test::testDataFolder() / "rt" / "native-scene.png";
    // With this variable set, the current frame replaces the stored picture and the test is
    // reported as skipped, not passed. The point checks above have run by then, so they can still
    // show a wrong scene.
    if (std::getenv("VEX_UPDATE_REFERENCE_IMAGES")) {
        ASSERT_TRUE(rt::PngWriter::write(*frame, reference).ok());
        GTEST_SKIP() << "wrote " << reference;
    }
    const rt::ImageDecoder::Result expected = rt::ImageDecoder::decodeFile(reference);
    ASSERT_TRUE(expected.ok()) << expected.error;
    // The loop below reads both pictures at the same coordinates, so a difference in size has to
    // end the test first.
    ASSERT_EQ(expected.bitmap->width(), frame->width());
    ASSERT_EQ(expected.bitmap->height(), frame->height());
    // Font and Cairo versions may move an edge pixel; nothing more.
    int differing = 0;
    for (int y = 0; y < frame->height(); ++y) {
        for (int x = 0; x < frame->width(); ++x) {
            if (!colorNear(frame->getPixel32(x, y), expected.bitmap->getPixel32(x, y), 24))
                ++differing;
        }
    }
    // At 320 by 240 this allows 384 pixels, half a percent, to differ by more than 24 in a
    // channel.
    EXPECT_LE(differing, frame->width() * frame->height() / 200);
}

// Fields of the same text share their shaping: each must still draw in its own
// colour, and a change to one leaves the others as they were.
TEST(NativeDisplayRender, FieldsOfOneTextKeepTheirOwnColourSizeAndWrap) {
    vex::test::useBundledFonts();
    auto stage = rt::NativeStage::create(240, 120, rt::RecordingContext3D::factory());
    stage->setColor(0x000000);
    auto red = label("WWWW", "GameFont", 24, 0xFF0000);
    auto blue = label("WWWW", "GameFont", 24, 0x0000FF);
    blue->setY(60);
    stage->addChild(red);
    stage->addChild(blue);
    const auto frame = stage->composite();
    // Counts, in a band of 50 rows, the pixels strong in one channel and those strong in the
    // opposite one. A shift of 16 looks for red and 16 - 16 = 0 for blue; a shift of 0 swaps them.
    const auto count = [&](int top, uint32_t channelShift) {
        int found = 0, other = 0;
        for (int y = top; y < top + 50; ++y) {
            for (int x = 0; x < 240; ++x) {
                const uint32_t pixel = frame->getPixel32(x, y);
                found += ((pixel >> channelShift) & 0xFF) > 128;
                other += ((pixel >> (16 - channelShift)) & 0xFF) > 128;
            }
        }
        return std::make_pair(found, other);
    };
    const auto [redPixels, blueInRed] = count(0, 16);
    const auto [bluePixels, redInBlue] = count(60, 0);
    EXPECT_GT(redPixels, 40);
    EXPECT_GT(bluePixels, 40);
    EXPECT_EQ(blueInRed, 0);
    EXPECT_EQ(redInBlue, 0);

    // Taken before the other field changes. The later comparison is exact, because the blue field
    // must not be laid out anew at all.
    const double width = blue->textWidth();
    red->setTextFormat(rt::TextFormat("GameFont", 40));
    EXPECT_GT(red->textWidth(), width);
    EXPECT_EQ(blue->textWidth(), width);

    const auto wrapped = [](double boxWidth) {
        auto field = rt::TextField::create();
        field->setEmbedFonts(true);
        field->setDefaultTextFormat(rt::TextFormat("GameFont", 14, 0xFFFFFF));
        field->setWordWrap(true);
        field->setWidth(boxWidth);
        field->setText("one two three four five six");
        return field;
    };
    const auto narrow = wrapped(60);
    const auto wide = wrapped(400);
    EXPECT_GT(narrow->numLines(), 1);
    EXPECT_EQ(wide->numLines(), 1);
    // The text was already laid out on one line at 400. The new width must lead to a new wrap and
    // not reuse the old lines.
    wide->setWidth(60);
    EXPECT_EQ(wide->numLines(), narrow->numLines());
}

TEST(NativeDisplayRender, OnlyTheChangedAreaIsRedrawn) {
    auto stage = rt::NativeStage::create(400, 300, rt::RecordingContext3D::factory());
    auto left = vex::test::filledRect(0, 0, 20, 20);
    auto right = vex::test::filledRect(0, 0, 20, 20, 0x00FF00);
    left->setX(10);
    left->setY(10);
    right->setX(300);
    right->setY(200);
    stage->addChild(left);
    stage->addChild(right);
    // The first render covers the whole stage. It also uses up the changes, so a second one
    // straight after it has nothing to do.
    EXPECT_EQ(stage->renderLayer(), Rectangle(0, 0, 400, 300));
    EXPECT_TRUE(stage->renderLayer().isEmpty());

    right->setX(305);
    // Both the old place, 300..320, and the new one, 305..325, need redrawing, which makes one
    // area 25 wide.
    EXPECT_EQ(stage->renderLayer(), Rectangle(300, 200, 25, 20));
    // The strip the square has left must be cleared. The last of these checks reads a pixel
    // outside the area, which has to survive from the first render.
    EXPECT_EQ(stage->layer()->getPixel32(302, 205), 0u);
    EXPECT_EQ(stage->layer()->getPixel32(322, 205), 0xFF00FF00u);
    EXPECT_EQ(stage->layer()->getPixel32(15, 15), 0xFFFF0000u);

    // Changes inside a subtree, a hidden object, a removed one.
    left->graphics().beginFill(0x0000FF);
    // In the shape's own coordinates the new part starts where the first square ends. The object
    // now covers 10..40 across, and all of it is redrawn, not just the added part.
    left->graphics().drawRect(20, 0, 10, 10);
    EXPECT_EQ(stage->renderLayer(), Rectangle(10, 10, 30, 20));
    right->setVisible(false);
    // A hidden object has no area of its own any more, so this must be the place where it was last
    // drawn, at x 305.
    EXPECT_EQ(stage->renderLayer(), Rectangle(305, 200, 20, 20));
    stage->removeChild(left);
    EXPECT_EQ(stage->renderLayer(), Rectangle(10, 10, 30, 20));
    EXPECT_EQ(stage->layer()->getPixel32(15, 15), 0u);
    EXPECT_FALSE(stage->hasLayerContent());
}

TEST(NativeDisplayRender, FarApartChangesStaySeparateAreas) {
    auto stage = rt::NativeStage::create(400, 300, rt::RecordingContext3D::factory());
    auto left = vex::test::filledRect(0, 0, 20, 20);
    auto right = vex::test::filledRect(0, 0, 20, 20);
    right->setX(300);
    right->setY(200);
    stage->addChild(left);
    stage->addChild(right);
    // Uses up the first full render, so that only the two alpha changes count below.
    stage->renderLayer();
    left->setAlpha(0.5);
    right->setAlpha(0.5);
    // The returned rectangle is the box around all changes, 320 by 220 or 70400 pixels. The list
    // keeps the two real areas of 20 by 20, which is 400 pixels each.
    EXPECT_EQ(stage->renderLayer(), Rectangle(0, 0, 320, 220));
    ASSERT_EQ(stage->changedAreas().size(), 2u);
    // Both areas are the same size, so the check doesn't depend on their order in the list.
    EXPECT_EQ(stage->changedAreas()[0].width * stage->changedAreas()[0].height, 400);
    EXPECT_EQ(stage->changedAreas()[1].width * stage->changedAreas()[1].height, 400);
    stage->renderLayer();
    EXPECT_TRUE(stage->changedAreas().empty());
}

TEST(NativeDisplayRender, MasksAndColourTransformsShowInThePicture) {
    auto stage = rt::NativeStage::create(100, 100, rt::RecordingContext3D::factory());
    auto content = vex::test::filledSprite(0, 0, 100, 100, 0xFF0000);
    // Only the mask's shape matters, not its faint fill. If its 0.2 were applied too, the alpha
    // below would be 0.5 * 0.2 = 0.1 and not 0x80.
    auto mask = vex::test::filledRect(0, 0, 50, 50, 0x000000, 0.2);
    stage->addChild(content);
    stage->addChild(mask);
    content->setMask(mask);
    content->setColorTransform(rt::ColorTransform(0, 0, 1, 0.5, 0, 0, 255, 0));
    stage->renderLayer();
    EXPECT_TRUE(colorNear(stage->layer()->getPixel32(10, 10), 0x800000FF, 2));
    EXPECT_EQ(stage->layer()->getPixel32(60, 60), 0u);
    // Only the mask moves, yet the content has to be redrawn: it disappears at x 10 and shows up
    // at x 60, inside the new 50..100.
    mask->setX(50);
    stage->renderLayer();
    EXPECT_EQ(stage->layer()->getPixel32(10, 10), 0u);
    EXPECT_TRUE(colorNear(stage->layer()->getPixel32(60, 10), 0x800000FF, 2));
}

TEST(NativeDisplayRender, CompositorUploadsTheChangedAreaAndDrawsOverTheFrame) {
    VEX_REQUIRE_GL();
    const auto& window = vex::test::glTestWindow().window;
    // The stage gets the size of the window's frame, so a stage coordinate and a frame pixel are
    // the same point in the checks.
    auto stage = rt::NativeStage::create(window->frameWidth(), window->frameHeight(), rt::RecordingContext3D::factory());
    stage->setColor(0x0000FF);
    auto square = vex::test::filledRect(0, 0, 10, 10, 0xFF0000, 0.5);
    square->setX(4);
    square->setY(4);
    stage->addChild(square);
    rt::NativeLayerCompositor compositor(window, stage);
    // Each round clears first: this lays down the stage colour that the half transparent layer is
    // blended with. Red at 0.5 over blue gives 0xFF80007F.
    compositor.clearFrame();
    compositor.composite();
    // The first composite uploads the whole layer. The cast makes the product 64 bits wide before
    // it is multiplied.
    EXPECT_EQ(compositor.lastUploadPixels(), static_cast<int64_t>(window->frameWidth()) * window->frameHeight());
    auto frame = window->readFrame();
    EXPECT_TRUE(colorNear(frame->getPixel32(8, 8), 0xFF80007F, 2));
    EXPECT_TRUE(colorNear(frame->getPixel32(30, 30), 0xFF0000FF, 1));

    square->setX(20);
    compositor.clearFrame();
    compositor.composite();
    // The old place 4..14 and the new one 20..30 lie close together and go up as one box from 4 to
    // 30, the gap of 6 included: 26 by 10.
    EXPECT_EQ(compositor.lastUploadPixels(), 26 * 10);
    frame = window->readFrame();
    EXPECT_TRUE(colorNear(frame->getPixel32(8, 8), 0xFF0000FF, 1));
    EXPECT_TRUE(colorNear(frame->getPixel32(24, 8), 0xFF80007F, 2));
    // Nothing has changed since the last round, so the layer already uploaded is used again and no
    // pixel is sent.
    compositor.clearFrame();
    compositor.composite();
    EXPECT_EQ(compositor.lastUploadPixels(), 0);
}

} // namespace
