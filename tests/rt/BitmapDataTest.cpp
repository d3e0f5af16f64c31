#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using rt::BitmapData;

bool channelsNear(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference =
            static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(difference) > tolerance)
            return false;
    }
    return true;
}

TEST(BitmapData, StoresPremultipliedAndReadsStraightColour) {
    BitmapData bitmap(4, 4, true, 0);
    bitmap.setPixel32(1, 2, 0x80FF8000);
    EXPECT_EQ(bitmap.premultipliedPixel(1, 2), 0x80804000u);
    EXPECT_TRUE(channelsNear(bitmap.getPixel32(1, 2), 0x80FF8000, 1));
    EXPECT_EQ(bitmap.getPixel(1, 2) >> 16, 0xFFu);
}

TEST(BitmapData, SemiTransparentColoursRoundTripWithinRounding) {
    BitmapData bitmap(1, 1, true, 0);
    for (uint32_t alpha : {1u, 17u, 64u, 128u, 200u, 254u}) {
        for (uint32_t channel : {0u, 1u, 77u, 128u, 254u, 255u}) {
            const uint32_t color = alpha << 24 | channel << 16 | (255 - channel) << 8 | channel / 2;
            bitmap.setPixel32(0, 0, color);
            // One step of the stored channel is 255 / alpha steps of the straight one.
            const int tolerance = static_cast<int>(255 / alpha / 2 + 1);
            EXPECT_TRUE(channelsNear(bitmap.getPixel32(0, 0), color, tolerance))
                << std::hex << color << " read " << bitmap.getPixel32(0, 0);
        }
    }
}

TEST(BitmapData, TransparentPixelsLoseTheirColourAndOpaqueBitmapsKeepFullAlpha) {
    BitmapData transparent(2, 2, true, 0xFFFFFFFF);
    transparent.setPixel32(0, 0, 0x00FF00FF);
    EXPECT_EQ(transparent.getPixel32(0, 0), 0u);

    BitmapData opaque(2, 2, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFF123456u);
    opaque.setPixel32(0, 0, 0x10ABCDEF);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFABCDEFu);
}

TEST(BitmapData, SetPixelKeepsAlphaAndFillRectClipsToTheBitmap) {
    BitmapData bitmap(4, 3, true, 0);
    bitmap.fillRect(-2, 1, 4, 10, 0xFF00FF00);
    EXPECT_EQ(bitmap.getPixel32(1, 2), 0xFF00FF00u);
    EXPECT_EQ(bitmap.getPixel32(2, 2), 0u);
    EXPECT_EQ(bitmap.getPixel32(0, 0), 0u);
    bitmap.setPixel(0, 1, 0x0000FF);
    EXPECT_EQ(bitmap.getPixel32(0, 1), 0xFF0000FFu);
    // Outside: ignored and 0.
    bitmap.setPixel32(9, 9, 0xFFFFFFFF);
    EXPECT_EQ(bitmap.getPixel32(9, 9), 0u);
}

TEST(BitmapData, RefusesSizesTheRuntimeRefuses) {
    EXPECT_THROW(BitmapData(0, 4), rt::ArgumentError);
    EXPECT_THROW(BitmapData(8192, 1), rt::ArgumentError);
    EXPECT_THROW(BitmapData(5000, 5000), rt::ArgumentError);
}

} // namespace
