/*
 * Compares the stateless blend, matrix, rectangle, colour, number and string helpers with results
 * worked out by hand, so no framework instance or fixture is needed. The blend mode table is the
 * exception: it is shared by the whole process, and the test that registers a mode in it resets it
 * before ending. Exact comparison is used where the arithmetic is exact, and a tolerance where
 * sines or divisions round.
 */
#include "gpu2d/utils/BlendMode.h"
#include "gpu2d/utils/Color.h"
#include "gpu2d/utils/FormatString.h"
#include "gpu2d/utils/MathUtil.h"
#include "gpu2d/utils/MatrixUtil.h"
#include "gpu2d/utils/RectangleUtil.h"
#include "gpu2d/utils/ScaleMode.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>

namespace {

using namespace gpu2d::utils;

TEST(BlendMode, FactorsDependOnPremultipliedAlpha) {
    EXPECT_EQ(BlendMode::getBlendFactors("add", true), BlendMode::Factors("one", "one"));
    EXPECT_EQ(BlendMode::getBlendFactors("add", false),
              BlendMode::Factors("sourceAlpha", "destinationAlpha"));
    EXPECT_EQ(BlendMode::getBlendFactors("normal"), BlendMode::Factors("one", "oneMinusSourceAlpha"));
    EXPECT_THROW(BlendMode::getBlendFactors("auto"), rt::ArgumentError);
}

TEST(BlendMode, RegisteredModeFillsTheOtherTableOnlyOnce) {
    // The last argument says which table, premultiplied or not, receives the factors. The other
    // table has no "custom" yet, so it is filled with the same pair.
    BlendMode::registerMode("custom", "zero", "one", true);
    EXPECT_EQ(BlendMode::getBlendFactors("custom", false), BlendMode::Factors("zero", "one"));
    // Only the premultiplied entry is replaced now, because the other table already knows the name
    // and keeps zero, one.
    BlendMode::registerMode("custom", "one", "zero", true);
    EXPECT_EQ(BlendMode::getBlendFactors("custom", true), BlendMode::Factors("one", "zero"));
    EXPECT_EQ(BlendMode::getBlendFactors("custom", false), BlendMode::Factors("zero", "one"));
    BlendMode::resetFactors();
    EXPECT_THROW(BlendMode::getBlendFactors("custom"), rt::ArgumentError);
}

TEST(MatrixUtil, TransformsAndPrependsInPlace) {
    EXPECT_EQ(MatrixUtil::transformCoords(rt::Matrix(), 3, 4), rt::Point(3, 4));
    // x is 2 * 3 + 10 = 16 and y is 2 * 4 = 8.
    EXPECT_EQ(MatrixUtil::transformCoords(rt::Matrix(2, 0, 0, 2, 10, 0), 3, 4), rt::Point(16, 8));

    rt::Matrix scaled(2, 0, 0, 2, 0, 0);
    MatrixUtil::prependTranslation(scaled, 5, 0);
    // The prepended translation is itself scaled by the matrix: 5 * 2 = 10.
    EXPECT_EQ(scaled.tx, 10);

    // Prepending T gives M(T(p)): the same as concatenating M after T.
    rt::Matrix base(1, 2, 3, 4, 5, 6);
    rt::Matrix prepended = base;
    MatrixUtil::prependMatrix(prepended, rt::Matrix(0, 1, -1, 0, 7, 8));
    rt::Matrix expected(0, 1, -1, 0, 7, 8);
    expected.concat(base);
    EXPECT_EQ(prepended, expected);

    rt::Matrix rotated;
    MatrixUtil::prependRotation(rotated, std::numbers::pi / 2);
    const rt::Point point = MatrixUtil::transformCoords(rotated, 1, 0);
    // The cosine of pi / 2 is not exactly zero in a double, hence the tolerance.
    EXPECT_NEAR(point.x, 0, 1e-12);
    EXPECT_NEAR(point.y, 1, 1e-12);

    const rt::Matrix3D converted = MatrixUtil::convertTo3D(rt::Matrix(1, 2, 3, 4, 5, 6));
    // The raw data is column by column: a, b and c, d open the first two columns, and the
    // translation 5, 6 stands in the last.
    EXPECT_EQ(converted.rawData(), (rt::Matrix3D::RawData{1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1}));
}

TEST(RectangleUtil, IntersectNormalizeAndBounds) {
    EXPECT_EQ(RectangleUtil::intersect({0, 0, 10, 10}, {20, 20, 5, 5}), rt::Rectangle(0, 0, 0, 0));
    // Rectangles that only touch keep the shared edge, with width 0 and height 5, while separate
    // ones give all zeros.
    EXPECT_EQ(RectangleUtil::intersect({0, 0, 10, 10}, {10, 0, 5, 5}), rt::Rectangle(10, 0, 0, 5));
    rt::Rectangle negative(10, 10, -4, 6);
    RectangleUtil::normalize(negative);
    EXPECT_EQ(negative, rt::Rectangle(6, 10, 4, 6));
    // Only the size passes through the matrix, so the position 5, 5 does not appear in the result.
    EXPECT_EQ(RectangleUtil::getBounds({5, 5, 10, 20}, rt::Matrix()), rt::Rectangle(0, 0, 10, 20));
}

TEST(RectangleUtil, FitScalesAndCentres) {
    const rt::Rectangle source(0, 0, 100, 50);
    const rt::Rectangle into(0, 0, 300, 300);
    // The smaller ratio of 300 / 100 and 300 / 50 wins, 3, which leaves (300 - 150) / 2 = 75
    // above. For "noBorder" the larger one, 6, gives a width of 600 and x = -150.
    EXPECT_EQ(RectangleUtil::fit(source, into, "showAll"), rt::Rectangle(0, 75, 300, 150));
    EXPECT_EQ(RectangleUtil::fit(source, into, "noBorder"), rt::Rectangle(-150, 0, 600, 300));
    EXPECT_EQ(RectangleUtil::fit(source, into, "none"), rt::Rectangle(100, 125, 100, 50));
    EXPECT_THROW(RectangleUtil::fit(source, into, "ShowAll"), rt::ArgumentError);

    struct Case {
        double factor;
        bool up;
        double expected;
    };
    // Steps are whole numbers above 1 and fractions 1 / n below it: 0.3 lies between 1 / 4 and 1 /
    // 3.
    for (const Case& each :
         {Case{2.7, false, 2}, Case{0.3, false, 0.25}, Case{2.2, true, 3}, Case{0.3, true, 1 / 3.0}})
        EXPECT_DOUBLE_EQ(RectangleUtil::nextSuitableScaleFactor(each.factor, each.up), each.expected)
            << each.factor;
    EXPECT_TRUE(ScaleMode::isValid("showAll"));
    EXPECT_FALSE(ScaleMode::isValid("SHOWALL"));
}

TEST(Color, PacksWithoutMasking) {
    EXPECT_EQ(Color::argb(255, 1, 2, 3), 0xFF010203u);
    EXPECT_EQ(Color::getRed(0x80FF4020), 0xFF);
    EXPECT_EQ(Color::getAlpha(0x80FF4020), 0x80);
    // A channel above 255 spills into the next byte: 256 << 16 is 0x1000000. Callers must keep
    // channels in range.
    EXPECT_EQ(Color::rgb(256, 0, 0), 0x1000000u);
}

TEST(MathUtil, PowersOfTwoAndRadians) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {3, 4}, {64, 64}, {65, 128}, {-5, 1}};
    for (auto [input, expected] : cases)
        EXPECT_EQ(getNextPowerOfTwo(input), expected) << input;
    EXPECT_EQ(getNextPowerOfTwo((1 << 30) - 1), 1 << 30);
    // No 32-bit power of two lies above 2^30.
    EXPECT_THROW(getNextPowerOfTwo((1 << 30) + 1), rt::RangeError);
    EXPECT_THROW(getNextPowerOfTwo(INT32_MAX), rt::RangeError);
    EXPECT_DOUBLE_EQ(deg2rad(180), std::numbers::pi);
    EXPECT_DOUBLE_EQ(deg2rad(90), std::numbers::pi / 2);
}

TEST(FormatString, FillsPlaceholdersInIndexOrder) {
    EXPECT_EQ(formatString("{0}-{1}-{0}", "a", "b"), "a-b-a");
    // Placeholders are replaced one index after another over the whole string, so text inserted
    // for {0} can itself be filled by the next argument.
    EXPECT_EQ(formatString("{0}", "{1}", "x"), "x");
    EXPECT_EQ(formatString("{0} {2}", 1), "1 {2}");
}

} // namespace
