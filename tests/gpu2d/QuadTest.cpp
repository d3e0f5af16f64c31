/*
 * Sizes, bounds, tint, texture frames and smoothing modes of Quad and Image are checked here
 * without drawing anything. The textures have only dimensions and a format, which is enough
 * because the tests read vertex data and bounds directly.
 */
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/textures/ConcreteTexture.h"
#include "gpu2d/textures/SubTexture.h"
#include "gpu2d/utils/VertexData.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using gpu2d::display::Image;
using gpu2d::display::Quad;
using gpu2d::textures::ConcreteTexture;
using gpu2d::textures::SubTexture;
using gpu2d::utils::VertexData;

// A texture without GPU storage: enough for geometry and texture coordinates.
std::shared_ptr<ConcreteTexture> offlineTexture(int width, int height) {
    return std::make_shared<ConcreteTexture>(nullptr, "bgra", width, height, false, true);
}

TEST(Quad, RefusesZeroSizeButAcceptsNegative) {
    try {
        Quad(0, 10);
        FAIL();
    } catch (const rt::ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Invalid size: width and height must not be zero");
    }
    // The sign is kept: the bounds start at 0 with a width of -10 and are not turned into a
    // rectangle starting at -10.
    Quad negative(-10, 5);
    EXPECT_EQ(negative.getBounds(&negative), rt::Rectangle(0, 0, -10, 5));
}

TEST(Quad, TintFollowsColoursAndAlpha) {
    Quad quad(10, 10);
    EXPECT_FALSE(quad.tinted());
    quad.setColor(0xFF0000);
    EXPECT_TRUE(quad.tinted());
    quad.setColor(0xFFFFFF);
    EXPECT_FALSE(quad.tinted());
    // The quad is white again, yet an alpha below 1 is enough to make it tinted.
    quad.setAlpha(0.5);
    EXPECT_TRUE(quad.tinted());
    quad.setAlpha(1);
    EXPECT_FALSE(quad.tinted());
    // Writing the alpha a vertex already has must not mark the quad as tinted.
    quad.setVertexAlpha(2, 1.0);
    EXPECT_FALSE(quad.tinted());
    quad.setVertexColor(1, 0x00FF00);
    // Sets all four vertices, so the green one is overwritten and the tint goes.
    quad.setColor(0xFFFFFF);
    EXPECT_FALSE(quad.tinted());
}

TEST(Quad, SkewedBoundsEncloseAllCorners) {
    auto parent = std::make_shared<gpu2d::display::Sprite>();
    auto quad = parent->addChild(std::make_shared<Quad>(10, 10));
    // The skew moves corners off the upright square, so each one is mapped by the matrix and must
    // fall within the bounds, give or take 1e-9 for rounding.
    quad->setSkewX(0.5);
    const rt::Rectangle bounds = quad->bounds();
    const rt::Matrix& matrix = quad->transformationMatrix();
    for (rt::Point corner : {rt::Point(0, 0), rt::Point(10, 0), rt::Point(0, 10), rt::Point(10, 10)}) {
        const rt::Point mapped = matrix.transformPoint(corner);
        EXPECT_GE(mapped.x, bounds.left() - 1e-9);
        EXPECT_LE(mapped.x, bounds.right() + 1e-9);
        EXPECT_GE(mapped.y, bounds.top() - 1e-9);
        EXPECT_LE(mapped.y, bounds.bottom() + 1e-9);
    }
}

TEST(Image, SizeComesFromTheFrameAndCornersMoveByIt) {
    auto atlas = offlineTexture(100, 100);
    // A 40 x 40 region inside a 50 x 50 frame that begins at (-5, -5), which leaves an empty
    // margin of 5 on each side.
    auto framed = std::make_shared<SubTexture>(atlas, rt::Rectangle(0, 0, 40, 40), false,
                                               rt::Rectangle(-5, -5, 50, 50));
    Image image(framed);
    EXPECT_EQ(image.getBounds(&image), rt::Rectangle(0, 0, 50, 50));

    VertexData copy(4, true);
    // The copy gets the adjusted values: corners moved in by the margin, from 5 to 45, and texture
    // coordinates mapped into the atlas, 40 / 100 = 0.4. The image's own coordinates stay at 0 to
    // 1.
    image.copyVertexDataTo(copy);
    EXPECT_EQ(copy.getPosition(0), rt::Point(5, 5));
    EXPECT_EQ(copy.getPosition(3), rt::Point(45, 45));
    EXPECT_EQ(copy.getTexCoords(3), rt::Point(0.4, 0.4));
    EXPECT_EQ(image.getTexCoords(3), rt::Point(1, 1));
}

TEST(Image, KeepsItsSizeUntilReadjusted) {
    Image image(offlineTexture(32, 16));
    // A new texture alone does not resize the image, so it stays 32 x 16 until readjustSize().
    image.setTexture(offlineTexture(64, 64));
    EXPECT_EQ(image.getBounds(&image), rt::Rectangle(0, 0, 32, 16));
    image.readjustSize();
    EXPECT_EQ(image.getBounds(&image), rt::Rectangle(0, 0, 64, 64));

    EXPECT_THROW(image.setTexture(nullptr), rt::ArgumentError);
    EXPECT_THROW(Image(nullptr), rt::ArgumentError);
    image.setSmoothing("trilinear");
    try {
        // Mode names are case-sensitive, and a refused one leaves the earlier mode in place.
        image.setSmoothing("Bilinear");
        FAIL();
    } catch (const rt::ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Invalid smoothing mode: Bilinear");
    }
    EXPECT_EQ(image.smoothing(), "trilinear");
}

} // namespace
