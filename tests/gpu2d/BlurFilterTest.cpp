/*
 * Checks the numbers a blur filter derives from its amounts, then what it draws. The plain tests
 * construct filters without starting the engine and read passes, margins, kernel weights and
 * offsets. The fixture tests attach a filter to a quad, render one frame and inspect the recorded
 * draw calls.
 */
#include "Gpu2DFixture.h"

#include "gpu2d/display/Quad.h"
#include "gpu2d/filters/BlurFilter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace gpu2d::test {
namespace {

using filters::BlurFilter;

TEST(BlurFilter, PassesAndMarginsFollowTheAmounts) {
    struct Case {
        double blurX;
        double blurY;
        double resolution;
        int32_t passes;
        double marginX;
        double marginY;
    };
    const Case cases[] = {
        {1, 1, 1, 2, 4, 4},      {2.5, 0, 1, 3, 6, 3},
        {2.5, 0, 0.5, 3, 12, 6}, {0, 0, 1, 1, 4, 3}, // becomes (0.001, 0)
        {-1.5, -1, 1, -2, 2, 2},
    };
    for (const Case& c : cases) {
        BlurFilter filter(c.blurX, c.blurY, c.resolution);
        EXPECT_EQ(filter.numPasses(), c.passes) << c.blurX << "," << c.blurY;
        EXPECT_EQ(filter.marginX(), c.marginX) << c.blurX << "," << c.blurY;
        EXPECT_EQ(filter.marginY(), c.marginY) << c.blurX << "," << c.blurY;
    }
}

TEST(BlurFilter, GlowAndShadowFactories) {
    std::shared_ptr<BlurFilter> glow = BlurFilter::createGlow();
    EXPECT_EQ(glow->mode(), "below");
    EXPECT_EQ(glow->resolution(), 0.5);
    EXPECT_EQ(glow->numPasses(), 2);
    // An amount of 1 at half resolution: (3 + 1) / 0.5.
    EXPECT_EQ(glow->marginX(), 8);
    EXPECT_TRUE(glow->uniformColor());
    EXPECT_THAT(glow->color(), ::testing::ElementsAre(1, 1, 0, 1));

    std::shared_ptr<BlurFilter> shadow = BlurFilter::createDropShadow();
    // The two offsets differ slightly because they match a distance of 4 at 0.785 radians, just
    // short of a quarter of pi. The tolerance is tight enough to tell them apart.
    EXPECT_NEAR(shadow->offsetX(), 2.8296, 1e-4);
    EXPECT_NEAR(shadow->offsetY(), 2.8273, 1e-4);
    EXPECT_EQ(shadow->marginY(), 8);
    EXPECT_THAT(shadow->color(), ::testing::ElementsAre(0, 0, 0, 0.5));
}

// The centre is read once and the other two weights on both sides, so 0.2042 + 2 * (0.3040 +
// 0.0939) comes to 1. For 2.5 the third pass has only 0.5 left to blur, hence its narrower kernel.
TEST(BlurFilter, KernelWeightsAndOffsetsPerPass) {
    struct Case {
        double blurX;
        int32_t pass;
        double weights[3];
        double offsets[2]; // in texels
    };
    const Case cases[] = {
        {1, 0, {0.2042, 0.3040, 0.0939}, {1.3750, 3.2185}},
        {2.5, 2, {0.3989, 0.2960, 0.0046}, {1.1824, 3.0293}},
    };
    for (const Case& c : cases) {
        BlurFilter filter(c.blurX, 0);
        filter.updateParameters(c.pass, 256, 128);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(filter.weights()[static_cast<size_t>(i)], c.weights[i], 1e-4) << c.blurX;
        // Offsets are x, y pairs in texture coordinates; multiplying by the width of 256 gives
        // texels.
        EXPECT_NEAR(filter.offsets()[0] * 256, c.offsets[0], 1e-4);
        EXPECT_NEAR(filter.offsets()[2] * 256, c.offsets[1], 1e-4);
        EXPECT_EQ(filter.offsets()[1], 0);
    }

    // A vertical pass moves along y, in the texture's height.
    BlurFilter vertical(1, 1);
    // Pass 0 is the horizontal one, so pass 1 is the first along y.
    vertical.updateParameters(1, 256, 128);
    EXPECT_EQ(vertical.offsets()[0], 0);
    EXPECT_NEAR(vertical.offsets()[1] * 128, 1.3750, 1e-4);
}

TEST(BlurFilter, NoBlurCopiesTheImageWithFiniteOffsets) {
    BlurFilter filter(0, 0);
    filter.updateParameters(0, 64, 64);
    EXPECT_DOUBLE_EQ(filter.weights()[0], 1);
    EXPECT_EQ(filter.weights()[1], 0);
    EXPECT_EQ(filter.weights()[2], 0);
    // NaN compares unequal to 0, so this also catches a division by the zero weights.
    for (double offset : filter.offsets())
        EXPECT_EQ(offset, 0);
}

class BlurFilterProgramTest : public Gpu2DFixture {
protected:
    void SetUp() override { startGpu2D(); }
};

TEST_F(BlurFilterProgramTest, OnlyTheLastPassOfAUniformColourIsTinted) {
    auto quad = std::make_shared<display::Quad>(20, 20);
    root().addChild(quad);
    auto filter = std::make_shared<BlurFilter>(1, 1);
    filter->setUniformColor(true, 0x00ff00, 0.5);
    quad->setFilter(filter);
    gpu->render();
    const auto& draws = context().draws();
    // The quad into a texture, then one horizontal and one vertical pass.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[1].state.program, gpu->getProgram(BlurFilter::NORMAL_PROGRAM_NAME));
    EXPECT_EQ(draws[2].state.program, gpu->getProgram(BlurFilter::TINTED_PROGRAM_NAME));
    // fc1 holds the colour and alpha.
    EXPECT_EQ(draws[2].state.fragmentConstants[4 + 1], 1.0f);
    // Each constant register holds four floats, so fc1 starts at 4; + 1 is green and + 3 is alpha.
    EXPECT_EQ(draws[2].state.fragmentConstants[4 + 3], 0.5f);
}

// The pass count is -2 here, so no filter pass runs.
TEST_F(BlurFilterProgramTest, NegativeAmountsDrawNothingOfTheFilter) {
    auto quad = std::make_shared<display::Quad>(20, 20);
    root().addChild(quad);
    quad->setFilter(std::make_shared<BlurFilter>(-1.5, -1));
    gpu->render();
    // Only the object into the first pass texture.
    EXPECT_EQ(context().draws().size(), 1u);
}

} // namespace
} // namespace gpu2d::test
