/*
 * Checks a flat store of vertices through its accessors and its raw doubles, eight per vertex with
 * the position first and the colour from slot 2. Colours are kept either straight or multiplied by
 * alpha, and the cases pin how values come through that conversion, resizing, copying and indices
 * out of range.
 */
#include "gpu2d/utils/VertexData.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

namespace {

using gpu2d::utils::VertexData;

TEST(VertexData, NewVerticesAreOpaqueBlackAtTheOrigin) {
    VertexData data(4);
    ASSERT_EQ(data.rawData().size(), 32u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(data.getAlpha(i), 1.0);
        EXPECT_EQ(data.getColor(i), 0u);
        EXPECT_EQ(data.getPosition(i), rt::Point(0, 0));
    }
    EXPECT_TRUE(data.tinted());
    EXPECT_FALSE(VertexData(0).tinted());

    data.setPosition(1, 5, 6);
    data.setNumVertices(6);
    EXPECT_EQ(data.getPosition(1), rt::Point(5, 6));
    EXPECT_EQ(data.getAlpha(5), 1.0);
    // Shrinking to one vertex discards vertex 1, so growing again brings a fresh vertex at the
    // origin rather than the old (5, 6).
    data.setNumVertices(1);
    data.setNumVertices(4);
    EXPECT_EQ(data.getPosition(1), rt::Point(0, 0));
    EXPECT_EQ(data.getAlpha(3), 1.0);
}

TEST(VertexData, PremultipliedColoursReadBackStraight) {
    VertexData data(2, true);
    data.setColorAndAlpha(0, 0xFF8000, 0.5);
    EXPECT_DOUBLE_EQ(data.rawData()[2], 0.5);
    EXPECT_DOUBLE_EQ(data.rawData()[3], 128 / 255.0 * 0.5);
    EXPECT_EQ(data.getColor(0), 0xFF8000u);

    // With premultiplied colours alpha 0 is raised to 0.001; at 0 the colour would be multiplied
    // away and could not be read back.
    data.setAlpha(0, 0);
    EXPECT_EQ(data.getAlpha(0), 0.001);
    EXPECT_EQ(data.getColor(0), 0xFF8000u);

    // Reading back truncates rather than rounds.
    data.setColorAndAlpha(1, 0x070000, 0.3);
    EXPECT_EQ(data.getColor(1) >> 16, 6u);
}

TEST(VertexData, StraightAlphaIsStoredAsGiven) {
    VertexData data(1, false);
    data.setAlpha(0, 0);
    EXPECT_EQ(data.getAlpha(0), 0.0);
    // The two setters differ: setAlpha() keeps 0 here, while setColorAndAlpha() raises it to
    // 0.001. Scaling does not stop at 1: 0.001 * 4000 = 4.
    data.setColorAndAlpha(0, 0xFFFFFF, 0);
    EXPECT_EQ(data.getAlpha(0), 0.001);
    data.scaleAlpha(0, 4000);
    EXPECT_EQ(data.getAlpha(0), 4.0);
}

TEST(VertexData, SwitchingAlphaModeConvertsColours) {
    VertexData data(2, false);
    data.setColorAndAlpha(0, 0x336699, 0.4);
    data.setColorAndAlpha(1, 0xFFFFFF, 1.0);
    const std::vector<double> before = data.rawData();
    data.setPremultipliedAlpha(true);
    EXPECT_NEAR(data.rawData()[2], before[2] * 0.4, 1e-12);
    data.setPremultipliedAlpha(false);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(data.rawData()[i], before[i], 1e-12);
}

TEST(VertexData, BoundsClonesAndTransformedCopies) {
    VertexData empty(0);
    EXPECT_EQ(empty.getBounds(), rt::Rectangle());
    const rt::Matrix translation(1, 0, 0, 1, 10, 20);
    EXPECT_EQ(empty.getBounds(&translation), rt::Rectangle(10, 20, 0, 0));

    VertexData data(4, true);
    for (int i = 0; i < 4; ++i) {
        data.setPosition(i, i * 10, -i);
        data.setTexCoords(i, 0.25 * i, 0.5);
        data.setColor(i, 0x123456);
    }
    // x runs from 0 to 30 and y from -3 to 0, so the top is -3 and the height 3.
    EXPECT_EQ(data.getBounds(), rt::Rectangle(0, -3, 30, 3));

    auto tail = data.clone(2, 2);
    ASSERT_EQ(tail->numVertices(), 2);
    EXPECT_EQ(tail->getPosition(0), rt::Point(20, -2));
    EXPECT_EQ(data.clone()->rawData(), data.rawData());

    VertexData target(4, true);
    data.copyTransformedTo(target, 0, &translation);
    EXPECT_EQ(target.getPosition(3), rt::Point(40, 17));
    // Only slots 0 and 1, the position, are transformed; colour and texture coordinates are copied
    // unchanged.
    for (size_t i = 0; i < 32; i += 8)
        for (size_t j = 2; j < 8; ++j)
            EXPECT_EQ(target.rawData()[i + j], data.rawData()[i + j]);
}

TEST(VertexData, IndexOutsideTheStoreThrows) {
    VertexData data(4);
    EXPECT_THROW(data.setPosition(4, 0, 0), rt::RangeError);
    VertexData small(2);
    EXPECT_THROW(data.copyTo(small), rt::RangeError);
    // Index 3 exists, but two vertices from there would reach 4.
    EXPECT_THROW(data.transformVertex(3, rt::Matrix(), 2), rt::RangeError);
}

TEST(VertexData, DumpsVerticesForDebugging) {
    VertexData data(1, false);
    data.setPosition(0, 1.25, 2);
    data.setColor(0, 0xFF00);
    // One decimal with halves rounded up turns 1.25 into 1.3, and the colour is hex without
    // leading zeros.
    EXPECT_EQ(data.toString(),
              "[VertexData \n  [Vertex 0: x=1.3, y=2.0, rgb=ff00, a=1.00, u=0.0000, v=0.0000]\n]");
}

} // namespace
