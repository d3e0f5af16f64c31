/*
 * Checks the colour matrix of ColorMatrixFilter and the program its instances share. The matrix
 * tests work on bare filters and read the result as matrix(), four rows of five values with the
 * offset last in each row, or as shaderMatrix(), sixteen factors followed by the four offsets. The
 * program test starts the fixture first, because it looks the program up through gpu.
 */
#include "Gpu2DFixture.h"

#include "gpu2d/filters/ColorMatrixFilter.h"
#include "rt/lang/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gpu2d::test {
namespace {

using filters::ColorMatrixFilter;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Pointwise;

const std::vector<double> kIdentity(ColorMatrixFilter::IDENTITY.begin(), ColorMatrixFilter::IDENTITY.end());

// The matrix operations need no GPU context.
TEST(ColorMatrixFilter, StartsAsIdentityWithItsShaderLayout) {
    ColorMatrixFilter filter;
    EXPECT_EQ(filter.matrix(), kIdentity);
    EXPECT_THAT(filter.shaderMatrix(),
                ElementsAre(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0));
}

TEST(ColorMatrixFilter, AdjustmentsBuildTheirMatrices) {
    ColorMatrixFilter brightness;
    brightness.adjustBrightness(0.5);
    // Offsets count in steps of 0 to 255, so 0.5 is stored as 0.5 * 255 = 127.5 at the end of the
    // red, green and blue rows. The shader layout holds the same offsets as fractions, from index
    // 16 on, and the alpha offset stays 0.
    EXPECT_EQ(brightness.matrix()[4], 127.5);
    EXPECT_EQ(brightness.matrix()[9], 127.5);
    EXPECT_EQ(brightness.matrix()[14], 127.5);
    EXPECT_THAT(std::vector<double>(brightness.shaderMatrix().begin() + 16, brightness.shaderMatrix().end()),
                ElementsAre(0.5, 0.5, 0.5, 0));

    ColorMatrixFilter grey;
    grey.adjustSaturation(-1);
    for (int row = 0; row < 3; ++row)
        EXPECT_THAT(std::vector<double>(grey.matrix().begin() + row * 5, grey.matrix().begin() + row * 5 + 5),
                    Pointwise(DoubleNear(1e-12), std::vector<double>{0.299, 0.587, 0.114, 0, 0}));

    ColorMatrixFilter tinted;
    tinted.tint(0xff0000, 1.0);
    // At full strength the red row takes the grey weights times 1, while green and blue are
    // multiplied by 0. The alpha row is left as it was.
    EXPECT_THAT(tinted.matrix(),
                Pointwise(DoubleNear(1e-12), std::vector<double>{0.299, 0.587, 0.114, 0, 0, 0, 0, 0, 0, 0,
                                                                 0,     0,     0,     0, 0, 0, 0, 0, 1, 0}));

    ColorMatrixFilter inverted;
    inverted.invert();
    inverted.invert();
    EXPECT_EQ(inverted.matrix(), kIdentity);

    // Zero adjustments still run through the arithmetic, hence the tolerance instead of an exact
    // match.
    ColorMatrixFilter unchanged;
    unchanged.adjustHue(0);
    unchanged.adjustContrast(0);
    unchanged.adjustSaturation(0);
    unchanged.adjustBrightness(0);
    EXPECT_THAT(unchanged.matrix(), Pointwise(DoubleNear(1e-12), kIdentity));
}

TEST(ColorMatrixFilter, ConcatAppliesTheGivenMatrixAfterTheCurrentOne) {
    ColorMatrixFilter filter;
    filter.adjustBrightness(0.1); // +25.5
    filter.adjustContrast(1);     // then x2 - 128
    EXPECT_NEAR(filter.matrix()[0], 2, 1e-12);
    // This gives -77. In the opposite order the brightness would not be doubled: -128 + 25.5 =
    // -102.5.
    EXPECT_NEAR(filter.matrix()[4], 2 * 25.5 - 128, 1e-12);
}

TEST(ColorMatrixFilter, MatrixWritesCheckTheLength) {
    ColorMatrixFilter filter(std::vector<double>(20, 0.5));
    EXPECT_EQ(filter.matrix()[7], 0.5);
    EXPECT_THAT(
        [&] { filter.setMatrix(std::vector<double>(19, 1.0)); },
        ::testing::ThrowsMessage<rt::ArgumentError>(::testing::StrEq("Invalid matrix length: must be 20")));
    // The refused write must leave the earlier values in place.
    EXPECT_EQ(filter.matrix()[7], 0.5);
    filter.reset();
    EXPECT_EQ(filter.matrix(), kIdentity);
    EXPECT_THROW(filter.concat({1, 2, 3}), rt::ArgumentError);
}

class ColorMatrixFilterProgramTest : public Gpu2DFixture {
protected:
    void SetUp() override { startGpu2D(); }
};

TEST_F(ColorMatrixFilterProgramTest, FiltersShareOneProgram) {
    auto first = std::make_shared<ColorMatrixFilter>();
    const auto program = gpu->getProgram(ColorMatrixFilter::PROGRAM_NAME);
    ASSERT_NE(program, nullptr);
    auto second = std::make_shared<ColorMatrixFilter>();
    first->dispose();
    // The second filter still needs the program, so disposing the first must not remove it.
    EXPECT_EQ(gpu->getProgram(ColorMatrixFilter::PROGRAM_NAME), program);
    second->dispose();
}

} // namespace
} // namespace gpu2d::test
