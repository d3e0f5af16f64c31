/*
 * Checks the statistics panel at three levels: the text it formats, the values it gathers as the
 * stage advances, and its placement and lifetime under Gpu2D. The panel costs two draw calls of
 * its own, which the displayed count can leave out while drawCount() still includes them.
 */
#include "Gpu2DFixture.h"

#include "gpu2d/core/StatsDisplay.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/text/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gpu2d::test {
namespace {

using core::StatsDisplay;

// With the last argument true, 2 is subtracted from the draw count: 12 shows as 10 and 3 as 1.
// Values from 100 up lose their decimal, so 120 stays "120" while 99.94 becomes "99.9".
TEST(StatsDisplayText, ShowsOneDecimalBelowAHundredAndLeavesOutItsOwnDrawCalls) {
    EXPECT_EQ(StatsDisplay::formatText(60, 150, 12, true), "FPS: 60.0\nMEM: 150\nDRW: 10");
    EXPECT_EQ(StatsDisplay::formatText(0, 99.5, 12, false), "FPS: 0.0\nMEM: 99.5\nDRW: 12");
    EXPECT_EQ(StatsDisplay::formatText(120, 99.94, 3, true), "FPS: 120\nMEM: 99.9\nDRW: 1");
}

class StatsDisplayTest : public Gpu2DFixture {
protected:
    void SetUp() override { startGpu2D(); }
};

TEST_F(StatsDisplayTest, CountsFramesWhileOnTheStage) {
    gpu->setShowStats(true);
    const std::shared_ptr<StatsDisplay>& stats = gpu->statsDisplay();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(gpu->showStats());
    EXPECT_FALSE(stats->touchable());

    // A steady 60 frames per second with 12 draw calls per frame.
    for (int frame = 0; frame < 31; ++frame) {
        // Set ahead of the advance, so the count is in place when the text is refreshed.
        stats->setDrawCount(12);
        gpu->stage()->advanceTime(1.0 / 60.0);
    }
    EXPECT_NEAR(stats->fps(), 60.0, 1e-6);
    const std::string& text = stats->textField()->text();
    EXPECT_EQ(text.substr(0, 9), "FPS: 60.0");
    EXPECT_NE(text.find("\nDRW: 10"), std::string::npos);
    EXPECT_GT(stats->memory(), 0);

    gpu->setShowStats(false);
    EXPECT_FALSE(gpu->showStats());
    // Hiding detaches the panel from its parent.
    EXPECT_EQ(stats->parent(), nullptr);
    gpu->setShowStats(true);
    EXPECT_EQ(gpu->statsDisplay(), stats);
}

TEST_F(StatsDisplayTest, FrameworkPlacesThePanelAndReportsItsDrawCount) {
    root().addChild(std::make_shared<display::Quad>(10, 10));
    gpu->showStatsAt("right", "bottom", 2);
    const std::shared_ptr<StatsDisplay>& stats = gpu->statsDisplay();
    // At scale 2 the panel measures 100 x 50, which puts its corner at 220, 190 on the 320 x 240
    // stage.
    EXPECT_EQ(stats->x(), 320 - 100);
    EXPECT_EQ(stats->y(), 240 - 50);
    gpu->render();
    // The quad, then the panel's background and its text.
    EXPECT_EQ(stats->drawCount(), 3);
    // Being the last child keeps the panel above the rest of the stage's content.
    EXPECT_EQ(gpu->stage()->getChildIndex(stats.get()), gpu->stage()->numChildren() - 1);
}

// Has no SetUp of its own that starts Gpu2D, because the test must ask for the panel before the
// context is there.
class StatsDisplayBeforeContextTest : public Gpu2DFixture {};

TEST_F(StatsDisplayBeforeContextTest, ShowsOnceTheRootExists) {
    gpu = core::Gpu2D::create(core::Gpu2D::RootClass::of<display::Sprite>("[class Sprite]"), nativeStage,
                              std::nullopt, nullptr, "auto", std::string("baseline"));
    gpu->showStatsAt("center", "center");
    EXPECT_EQ(gpu->statsDisplay(), nullptr);
    // Bounded to ten frames, so a context that fails to arrive ends in a failed assertion and not
    // an endless loop.
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i)
        runFrame();
    ASSERT_NE(gpu->statsDisplay(), nullptr);
    // (320 - 50) / 2 is 135, and (240 - 25) / 2 is 107.5, cut to 107.
    EXPECT_EQ(gpu->statsDisplay()->x(), 135);
    EXPECT_EQ(gpu->statsDisplay()->y(), 107);
}

} // namespace
} // namespace gpu2d::test
