#include "rt/display/Shape.h"
#include "rt/image/BitmapData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A triangle, whose slanted edge antialiasing softens.
std::shared_ptr<rt::Shape> bitmapQualityTriangle() {
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0x0000FF);
    shape->graphics().moveTo(1, 1);
    shape->graphics().lineTo(30, 3);
    shape->graphics().lineTo(4, 29);
    shape->graphics().endFill();
    return shape;
}

std::vector<uint32_t> bitmapQualityPixels(const std::string& quality) {
    rt::BitmapData bitmap(32, 32, true, 0);
    auto shape = bitmapQualityTriangle();
    bitmap.drawWithQuality(*shape, std::nullopt, std::nullopt, std::nullopt, false, quality);
    const auto pixels = std::as_const(bitmap).pixels();
    return {pixels.begin(), pixels.end()};
}

bool bitmapQualityHasSoftEdges(const std::vector<uint32_t>& pixels) {
    return std::any_of(pixels.begin(), pixels.end(), [](uint32_t pixel) {
        const uint32_t alpha = pixel >> 24;
        return alpha != 0 && alpha != 0xFF;
    });
}

TEST(BitmapDataDrawWithQuality, QualityChoosesTheEdgeAntialiasing) {
    EXPECT_FALSE(bitmapQualityHasSoftEdges(bitmapQualityPixels("low"))) << "no antialiasing";
    EXPECT_TRUE(bitmapQualityHasSoftEdges(bitmapQualityPixels("best")));

    rt::BitmapData plain(32, 32, true, 0);
    auto shape = bitmapQualityTriangle();
    plain.draw(*shape);
    const auto pixels = std::as_const(plain).pixels();
    EXPECT_EQ(bitmapQualityPixels("high"), std::vector<uint32_t>(pixels.begin(), pixels.end()))
        << "high is draw's own quality";
}

} // namespace
