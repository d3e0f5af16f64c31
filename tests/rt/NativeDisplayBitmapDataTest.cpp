/*
 * Checks bitmap pixel work by building small bitmaps with known colours, running one operation and
 * reading single pixels back. Colours are 32-bit values with alpha in the top byte. Results that
 * involve blending or filtering mostly go through a tolerant per-channel comparison, while plain
 * copies and untouched pixels must match exactly. The tests share no state, so they can run in any
 * order.
 */
#include "rt/image/BitmapData.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"
#include "rt/display/Sprite.h"
#include "rt/filters/BlurFilter.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/filters/DropShadowFilter.h"
#include "rt/filters/GlowFilter.h"

#include "NativeDisplaySupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using rt::BitmapData;
using rt::Point;
using rt::Rectangle;

::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 2) {
    // Bytes are compared one at a time, alpha included. As whole numbers 0x01000000 and 0x00FFFFFF
    // differ by one, yet here they are far apart.
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference = static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(difference) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

TEST(NativeDisplayBitmapData, CopyPixelsReplacesOrBlendsOver) {
    BitmapData source(4, 4, true, 0x800000FF);
    BitmapData replaced(8, 8, true, 0xFFFF0000);
    replaced.copyPixels(source, Rectangle(0, 0, 2, 2), Point(3, 3));
    EXPECT_TRUE(near(replaced.getPixel32(3, 3), 0x800000FF));
    EXPECT_EQ(replaced.getPixel32(5, 5), 0xFFFF0000u);
    BitmapData blended(8, 8, true, 0xFFFF0000);
    blended.copyPixels(source, Rectangle(0, 0, 2, 2), Point(3, 3), nullptr, Point(), true);
    // Alpha 0x80 is about 0.502, so red keeps 255 * 0.498 = 127 (0x7F), blue adds 128 (0x80), and
    // the result stays opaque.
    EXPECT_TRUE(near(blended.getPixel32(3, 3), 0xFF7F0080));
    // Areas outside either bitmap are left out; the rectangle's corner goes to the point.
    blended.copyPixels(source, Rectangle(-2, -2, 8, 8), Point(4, 4));
    // The rectangle starts two pixels before the source, so source pixel (0, 0) lands at 4 + 2 =
    // 6. Pixel (5, 5) would come from (-1, -1) and keeps its red.
    EXPECT_TRUE(near(blended.getPixel32(6, 6), 0x800000FF));
    EXPECT_EQ(blended.getPixel32(5, 5), 0xFFFF0000u);
}

TEST(NativeDisplayBitmapData, PixelsRoundTripThroughByteArraysAndVectors) {
    BitmapData bitmap(3, 2, true, 0);
    bitmap.setVector(bitmap.rect(), {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006});
    auto bytes = bitmap.getPixels(Rectangle(1, 0, 2, 2));
    // Four pixels of four bytes each, row by row. The first one is column 1 of row 0, hence
    // 0xFF000002.
    EXPECT_EQ(bytes->length(), 16u);
    EXPECT_EQ(bytes->readUnsignedInt(), 0xFF000002u);
    BitmapData copy(2, 2, true, 0);
    // The read above moved the position to 4. Without the rewind only 12 of the 16 bytes needed
    // would be left.
    bytes->setPosition(0);
    copy.setPixels(copy.rect(), *bytes);
    EXPECT_EQ(copy.getPixel32(1, 1), 0xFF000006u);
    // A short array writes what it has, then fails.
    auto shortBytes = rt::ByteArray::create();
    shortBytes->writeUnsignedInt(0xFF00FF00);
    shortBytes->setPosition(0);
    EXPECT_THROW(copy.setPixels(copy.rect(), *shortBytes), rt::EOFError);
    EXPECT_EQ(copy.getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_THROW(copy.setVector(copy.rect(), {1, 2}), rt::RangeError);
}

TEST(NativeDisplayBitmapData, ColorBoundsRectFindsTheVisiblePixels) {
    BitmapData bitmap(20, 10, true, 0);
    EXPECT_EQ(bitmap.getColorBoundsRect(0xFF000000, 0, false), Rectangle());
    // Alpha 0x10 is faint but not zero, so it counts as visible. Both ends are included: 12 - 3 +
    // 1 = 10 wide and 7 - 2 + 1 = 6 high.
    bitmap.setPixel32(3, 2, 0x10FFFFFF);
    bitmap.setPixel32(12, 7, 0xFF000000);
    EXPECT_EQ(bitmap.getColorBoundsRect(0xFF000000, 0, false), Rectangle(3, 2, 10, 6));
    EXPECT_EQ(bitmap.getColorBoundsRect(0xFFFFFFFF, 0xFF000000, true), Rectangle(12, 7, 1, 1));
}

TEST(NativeDisplayBitmapData, DrawRendersAnObjectThroughMatrixClipAndColourTransform) {
    auto sprite = vex::test::filledSprite(0, 0, 10, 10, 0xFF0000);
    // The source's own placement and look do not apply.
    sprite->setX(50);
    sprite->setAlpha(0.1);
    BitmapData bitmap(20, 20, true, 0);
    rt::Matrix matrix;
    matrix.translate(5, 5);
    bitmap.draw(*sprite, matrix, std::nullopt, Rectangle(0, 0, 12, 12));
    EXPECT_EQ(bitmap.getPixel32(7, 7), 0xFFFF0000u);
    // The moved square covers 5 to 15, so this pixel is empty only because the clip ends at 12.
    EXPECT_EQ(bitmap.getPixel32(13, 13), 0u);
    EXPECT_EQ(bitmap.getPixel32(2, 2), 0u);
    BitmapData faded(4, 4, true, 0);
    // Red is multiplied by 0, blue gets 255 added and alpha is halved, which turns opaque red into
    // 0x800000FF.
    faded.draw(*sprite, std::nullopt, rt::ColorTransform(0, 1, 1, 0.5, 0, 0, 255, 0));
    EXPECT_TRUE(near(faded.getPixel32(1, 1), 0x800000FF));
    // Children keep their own placement.
    auto holder = rt::Sprite::create();
    holder->addChild(sprite);
    BitmapData held(64, 16, true, 0);
    held.draw(*holder);
    // Drawn through its holder the sprite sits at x 50 with alpha 0.1, and 0.1 * 255 rounds to
    // 0x1A.
    EXPECT_TRUE(near(held.getPixel32(55, 5), 0x1AFF0000));
}

TEST(NativeDisplayBitmapData, GlowReachesBeyondTheSourceRectangle) {
    BitmapData source(20, 20, true, 0);
    source.fillRect(8, 8, 4, 4, 0xFFFFFFFF);
    const rt::GlowFilter glow(0xFF0000, 1, 4, 4, 2, 1);
    // A blur of 4 reaches 2 pixels past each side: 8 - 2 = 6 for the corner and 4 + 2 + 2 = 8 for
    // the size.
    EXPECT_EQ(source.generateFilterRect(Rectangle(8, 8, 4, 4), glow), Rectangle(6, 6, 8, 8));
    BitmapData target(20, 20, true, 0);
    target.applyFilter(source, Rectangle(8, 8, 4, 4), Point(8, 8), glow);
    EXPECT_EQ(target.getPixel32(9, 9), 0xFFFFFFFFu);
    const uint32_t outside = target.getPixel32(7, 9);
    EXPECT_GT(outside >> 24, 0x40u);
    EXPECT_TRUE(near(outside & 0xFFFFFF, 0xFF0000, 3));
    EXPECT_EQ(target.getPixel32(2, 2), 0u);

    const rt::DropShadowFilter shadow(4, 45, 0x000000, 1, 0, 0);
    BitmapData shadowed(20, 20, true, 0);
    shadowed.applyFilter(source, source.rect(), Point(), shadow);
    // A distance of 4 at 45 degrees is 2.83 each way. Taken as 3 whole pixels it moves the square
    // from 8..11 to 11..14, so this is the last shadow pixel.
    EXPECT_EQ(shadowed.getPixel32(14, 14), 0xFF000000u);
    EXPECT_EQ(shadowed.getPixel32(9, 9), 0xFFFFFFFFu);
}

TEST(NativeDisplayBitmapData, ColourMatrixAndBlurFiltersWorkOnPixels) {
    const double third = 1.0 / 3;
    const rt::ColorMatrixFilter grey({third, third, third, 0, 0, third, third, third, 0, 0, third, third, third, 0, 0,
                                      0, 0, 0, 1, 0});
    EXPECT_TRUE(near(grey.transformColor(0xFFFF0000), 0xFF555555, 1));
    BitmapData bitmap(10, 1, true, 0);
    bitmap.setPixel32(5, 0, 0xFFFF0000);
    // Source and target are the same bitmap here and in the blur below, so a filter must not read
    // pixels it has already overwritten.
    bitmap.applyFilter(bitmap, bitmap.rect(), Point(), grey);
    EXPECT_TRUE(near(bitmap.getPixel32(5, 0), 0xFF555555, 1));
    bitmap.applyFilter(bitmap, bitmap.rect(), Point(), rt::BlurFilter(4, 0, 1));
    EXPECT_GT(bitmap.getPixel32(4, 0) >> 24, 0u);
    EXPECT_EQ(bitmap.getPixel32(0, 0), 0u);
}

} // namespace
