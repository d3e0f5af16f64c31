/*
 * Checks the functions that render display objects and text to bitmaps, measure what is visible,
 * convert colours and reload a clip as a copy. An object without a parent is put on the global
 * native stage for the capture, so the fixture supplies one. Many checks therefore look at what is
 * left behind: art must return to its former parent, or to none, and the stage must end up empty.
 */
#include "engine/util/Utils.h"

#include "engine/app/Globals.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/display/Bitmap.h"
#include "rt/display/LoaderInfo.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/filters/BlurFilter.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/geom/Rectangle.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"

#include "rt/NativeDisplaySupport.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Utils;
using rt::Rectangle;

// The native stage captures borrow for objects without a parent.
class UtilsCapture : public ::testing::Test {
protected:
    // The global is a raw pointer while the fixture owns the stage, so TearDown() clears it before
    // the stage is destroyed.
    void SetUp() override { game::Globals::nativeStage = m_Stage.get(); }
    void TearDown() override { game::Globals::nativeStage = nullptr; }

    std::shared_ptr<rt::NativeStage> m_Stage =
        rt::NativeStage::create(400, 300, rt::RecordingContext3D::factory());
};

TEST_F(UtilsCapture, CaptureFitsTheBoxUniformlyAndNeverGrows) {
    auto art = vex::test::filledSprite(0, 0, 200, 100, 0xFF0000);
    Utils::CaptureOptions intoBox;
    // The smaller ratio wins: 50/200 = 0.25 against 50/100 = 0.5, so 200 by 100 becomes 50 by 25
    // and keeps its shape.
    intoBox.destWidth = 50;
    intoBox.destHeight = 50;
    auto small = Utils::displayObjectToBitmap(*art, intoBox);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->bitmapData()->width(), 50);
    EXPECT_EQ(small->bitmapData()->height(), 25);
    // The far corner is opaque red, so the scaled art fills the bitmap right to its last pixel.
    EXPECT_EQ(small->bitmapData()->getPixel32(49, 24), 0xFFFF0000u);
    EXPECT_TRUE(small->smoothing());
    EXPECT_EQ(art->parent(), nullptr);

    Utils::CaptureOptions largeBox;
    // The box would allow a factor of 2, but the scale stops at 1 and the art keeps its size.
    largeBox.destWidth = 400;
    largeBox.destHeight = 400;
    auto unscaled = Utils::displayObjectToBitmap(*art, largeBox);
    EXPECT_EQ(unscaled->bitmapData()->width(), 200);
    EXPECT_EQ(unscaled->bitmapData()->height(), 100);

    Utils::CaptureOptions fractional;
    // Fractions of a pixel are cut off, not rounded: 10.7 gives 10.
    fractional.region = Rectangle(0, 0, 10.7, 5);
    EXPECT_EQ(Utils::displayObjectToBitmap(*art, fractional)->bitmapData()->width(), 10);
}

TEST_F(UtilsCapture, TextCaptureDrawsTheGameFontAndEncodes) {
    vex::test::useBundledFonts();
    Utils::TextCaptureOptions options;
    options.color = 0xFFFFFF;
    auto bitmap = Utils::textToBitmap("Play", options);
    ASSERT_TRUE(bitmap);
    EXPECT_GT(bitmap->bitmapData()->width(), 20);
    EXPECT_GT(bitmap->bitmapData()->height(), 10);
    // Looks for the area where the alpha byte is not 0, so it proves that glyphs were drawn and
    // not only that a bitmap of some size was made.
    EXPECT_GT(bitmap->bitmapData()->getColorBoundsRect(0xFF000000, 0, false).width, 20);
    // Base64 of the PNG signature and of the JPEG start-of-image marker.
    EXPECT_EQ(Utils::bitmapToPng(*bitmap->bitmapData()).rfind("iVBORw0KGgo", 0), 0u);
    EXPECT_EQ(Utils::bitmapToJpeg(*bitmap->bitmapData()).rfind("/9j/", 0), 0u);
}

TEST_F(UtilsCapture, EmptyArtGivesNullAndLeavesNothingOnTheStage) {
    auto empty = rt::Sprite::create();
    EXPECT_EQ(Utils::displayObjectToBitmap(*empty), nullptr);
    // The path that returns null has to clean up the stage as well.
    EXPECT_EQ(m_Stage->numChildren(), 0);
}

// A channel is divided by 128, so 0x80 gives a multiplier of 1 and 0xFF just under 2. With
// colorMultiplier 2, red comes to 2 * 255 / 128 = 3.984375. rgbToColor() goes the other way: 1
// becomes 128, and 2 becomes 256, which no longer fits in one byte.
TEST_F(UtilsCapture, ColourTransformsTreat128AsNeutral) {
    const rt::ColorTransform neutral = Utils::getColorTransform(0x808080);
    EXPECT_DOUBLE_EQ(neutral.redMultiplier, 1);
    EXPECT_DOUBLE_EQ(neutral.greenMultiplier, 1);
    EXPECT_DOUBLE_EQ(neutral.blueMultiplier, 1);
    EXPECT_DOUBLE_EQ(neutral.alphaMultiplier, 1);
    auto options = rt::Object::create();
    options->set("colorMultiplier", rt::Value(2));
    const rt::ColorTransform red = Utils::getColorTransform(0xFF0000, rt::Value(options));
    EXPECT_DOUBLE_EQ(red.redMultiplier, 2.0 * 255 / 128);
    EXPECT_DOUBLE_EQ(red.greenMultiplier, 0);
    EXPECT_EQ(Utils::rgbToColor(1, 1, 1), 0x808080);
    // No clamping: 2 carries into the next channel.
    EXPECT_EQ(Utils::rgbToColor(0, 0, 2), 0x000100);
}

TEST_F(UtilsCapture, FilteredBoundsGrowOnlyForSizeAlteringFilters) {
    auto art = vex::test::filledSprite(10, 20, 30, 40);
    auto parent = rt::Sprite::create();
    // The empty sibling puts the art at index 1, so the check below can tell whether the
    // measurement left it at its place in the parent.
    parent->addChild(rt::Sprite::create());
    parent->addChild(art);
    art->setFilters({rt::ColorMatrixFilter::create()});
    EXPECT_FALSE(Utils::hasPotentiallySizeAlteringFilters(*art));
    // A colour matrix changes pixels but not their extent, so the bounds stay exactly those of the
    // rectangle.
    EXPECT_EQ(Utils::getFilteredBounds(*art), Rectangle(10, 20, 30, 40));
    art->setFilters({rt::BlurFilter::create(8, 8, 1)});
    const Rectangle blurred = Utils::getFilteredBounds(*art);
    EXPECT_LT(blurred.x, 10);
    EXPECT_GT(blurred.width, 30);
    EXPECT_EQ(art->parent(), parent.get());
    EXPECT_EQ(parent->getChildIndex(art.get()), 1);
    EXPECT_EQ(art->filterCount(), 1u);

    auto outer = rt::Sprite::create();
    auto middle = rt::Sprite::create();
    outer->addChild(middle);
    // The blurred art now sits two levels down, so the search has to go beyond direct children to
    // find its filter.
    middle->addChild(art);
    EXPECT_TRUE(Utils::hasPotentiallySizeAlteringFilters(*outer));
}

TEST_F(UtilsCapture, VisibleBoundsFindTheDrawnPixelsOfTallArt) {
    auto art = rt::Sprite::create();
    art->graphics().beginFill(0x00FF00, 1);
    art->graphics().drawRect(0, 0, 100, 1500);
    art->graphics().beginFill(0x000000, 0);
    // This rectangle has alpha 0. It would stretch the geometric bounds to -50, but it must not
    // count as visible.
    art->graphics().drawRect(-50, -50, 10, 10);
    art->graphics().endFill();
    art->setX(7);
    const Rectangle visible = Utils::getVisibleBounds(*art);
    // The result includes the art's own x of 7. Its height of 1500 is five times that of the
    // stage, so the measurement can't be limited to the stage area.
    EXPECT_EQ(visible, Rectangle(7, 0, 100, 1500));
    EXPECT_EQ(art->parent(), nullptr);
}

TEST_F(UtilsCapture, DuplicateWithoutLoaderBytesCompletesAtOnceWithNull) {
    auto clip = rt::MovieClip::create();
    int calls = 0;
    Utils::duplicateMovieClip(
        *clip,
        [&](const std::shared_ptr<rt::DisplayObject>& content, const std::vector<rt::Value>& parameters) {
            ++calls;
            EXPECT_EQ(content, nullptr);
            // An ASSERT in a lambda leaves only the lambda, so the call count is checked
            // separately after the call.
            ASSERT_EQ(parameters.size(), 1u);
            EXPECT_EQ(parameters[0].toString(), "extra");
        },
        {rt::Value("extra")});
    // With no bytes to load there is nothing to wait for: the callback runs before
    // duplicateMovieClip() returns, and the extra parameters still reach it.
    EXPECT_EQ(calls, 1);
}

TEST_F(UtilsCapture, DuplicateReloadsTheClipsBytesAsDataOnly) {
    // The manual clock is installed before the reset, so the application starts on the time this
    // test controls.
    vex::test::ManualClock::Installed clock;
    rt::Application::reset();
    auto picture = rt::BitmapData::create(3, 2, false, 0xFF336699);
    auto info = rt::LoaderInfo::create();
    const rt::PngWriter::EncodeResult png = rt::PngWriter::encode(*picture);
    ASSERT_TRUE(png.ok());
    auto bytes = std::make_shared<rt::ByteArray>();
    bytes->writeBytes(png.bytes.data(), png.bytes.size());
    info->setBytes(bytes);
    // The source allows code import on purpose; the copy's loader info must have it off, as
    // checked at the end.
    info->setCodeImportAllowed(true);
    auto clip = rt::MovieClip::create();
    clip->setLoaderInfo(info);

    std::shared_ptr<rt::DisplayObject> copy;
    int calls = 0;
    Utils::duplicateMovieClip(
        *clip, [&](const std::shared_ptr<rt::DisplayObject>& content, const std::vector<rt::Value>&) {
            ++calls;
            copy = content;
        });
    EXPECT_EQ(calls, 0);
    // Loading finishes on a later frame. The loop stops at the first callback and gives up after
    // three frames.
    for (int frame = 0; frame < 3 && calls == 0; ++frame) {
        clock->advance(34);
        rt::Application::instance().runFrame();
    }
    ASSERT_EQ(calls, 1);
    auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(copy);
    ASSERT_TRUE(bitmap);
    // Position (2, 1) is the last pixel of the 3 by 2 picture, so the whole image came through the
    // PNG and back.
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(2, 1), 0xFF336699u);
    ASSERT_TRUE(bitmap->loaderInfo());
    EXPECT_FALSE(bitmap->loaderInfo()->isCodeImportAllowed());
    rt::Application::reset();
}

} // namespace
