// playfield_probe's overlays of the HUD on the bundled home level: a job
// timer's bar and frame in the picture, a placement footprint's cells at the
// grid's places and a coin burst at a stage point.

#include "ProbeRun.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using playfieldprobetest::linesOf;
using playfieldprobetest::ProbeRun;
using playfieldprobetest::runProbe;

bool overlaysNear(uint32_t rgb, uint32_t expected, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

TEST(PlayfieldProbeOverlaysTest, TheTimerFootprintAndBurstShowWhereTheHudPutsThem) {
    vex::test::TempDir dir;
    const std::string shotPath = (dir.path() / "o.png").string();
    const ProbeRun run = runProbe(
        "--home --headless --timer=first:3600/7200 --footprint=3x2 --burst=100:explode@512,384 --frames=12 "
        "--print-overlays --screenshotPath=" +
        shotPath);
    if (run.status == 1 && !run.lines.empty() && run.lines.back().find("no GPU context") != std::string::npos)
        GTEST_SKIP() << "no GPU context";
    ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.lines);

    const auto iso = linesOf(run, "iso");
    ASSERT_EQ(iso.size(), 1u);
    const double w1 = std::stod(iso[0].at(1));
    const double h1 = std::stod(iso[0].at(3));
    const double zoom = std::stod(iso[0].at(5));

    // timer <luid> text "<t>" font <name> bar <scaleX> frame <x> <y> <w> <h> fill <x> <y> <w> <h>
    const auto timers = linesOf(run, "timer");
    ASSERT_EQ(timers.size(), 1u) << ::testing::PrintToString(run.lines);
    const auto& timer = timers[0];
    size_t at = 0;
    while (at < timer.size() && timer[at] != "bar")
        ++at;
    ASSERT_LT(at + 11, timer.size());
    EXPECT_NEAR(std::stod(timer[at + 1]), 0.5 * zoom, 1e-3);
    EXPECT_EQ(timer[at + 2], "frame");
    const double fx = std::stod(timer[at + 3]), fy = std::stod(timer[at + 4]);
    const double fw = std::stod(timer[at + 5]), fh = std::stod(timer[at + 6]);
    EXPECT_EQ(timer[at + 7], "fill");
    EXPECT_NEAR(std::stod(timer[at + 10]), fw / 2 - 2 * zoom, 1);

    const rt::ImageDecoder::Result decoded = rt::ImageDecoder::decodeFile(shotPath);
    ASSERT_TRUE(decoded) << decoded.error;
    const auto pixel = [&](double x, double y) {
        return decoded.bitmap->getPixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
    };
    EXPECT_TRUE(overlaysNear(pixel(fx + fw / 4, fy + fh / 2), 0xFFFF00, 8))
        << std::hex << pixel(fx + fw / 4, fy + fh / 2);
    EXPECT_TRUE(overlaysNear(pixel(fx + fw * 3 / 4, fy + fh / 2), 0x000000, 8))
        << std::hex << pixel(fx + fw * 3 / 4, fy + fh / 2);

    // cell valid <i> <x> <y> <w> <h>: cell i of the 3 x 2 at (w1/2 (col - row), h1/2 (col + row)).
    std::vector<std::vector<std::string>> valid;
    for (const auto& cell : linesOf(run, "cell"))
        if (cell.at(0) == "valid")
            valid.push_back(cell);
    ASSERT_EQ(valid.size(), 6u);
    const double x0 = std::stod(valid[0].at(2)), y0 = std::stod(valid[0].at(3));
    for (int i = 0; i < 6; ++i) {
        const int col = i % 3, row = i / 3;
        EXPECT_NEAR(std::stod(valid[i].at(2)), x0 + w1 / 2 * (col - row), 0.5) << i;
        EXPECT_NEAR(std::stod(valid[i].at(3)), y0 + h1 / 2 * (col + row), 0.5) << i;
    }
    const auto arrows = linesOf(run, "arrows");
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NEAR(std::stod(arrows[0].at(0)), 3 * w1, 0.01);
    EXPECT_NEAR(std::stod(arrows[0].at(1)), 3 * h1, 0.01);

    // burst <state> coins <n> frame <k> text "<t>" alpha <a>
    const auto bursts = linesOf(run, "burst");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0].at(0), "2");
    EXPECT_EQ(bursts[0].at(2), "5");
    EXPECT_EQ(bursts[0].at(6), "\"+100\"");

    EXPECT_FALSE(linesOf(run, "flag").empty()) << "the locked expansion shows its flag";
}

} // namespace
