/*
 * Checks the onboarding arrow and its box by running the probe's command line in the same process.
 * One test compares the exact two lines printed for a direction; the other writes a PNG, decodes
 * it again and samples single pixels. Both share a helper that returns the exit status, overwrites
 * the two captured texts and resets the art library after the run.
 */
#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

int onboardingProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

TEST(HudProbeOnboarding, SevenDirectionsPrintTheArrowsAngleAndTheBoxsPlace) {
    const std::string library = vex::test::artFixture("bundled").string();
    // The places are offsets from the point. Without a direction the 300 by 182 box has y -91,
    // half its height up. Bottom center is 186 higher, -277, and top center 186 lower, 95; the
    // corners shift 210 sideways from -151 and 151 up or down. The exclamation's angle undoes the
    // arrow's, and 180 undoes itself.
    for (const auto& [direction, angle, exclamation, x, y, tail] : std::vector<
             std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>>{
             {"bottom center", "0", "0", "-151", "-277", "bottomCenter"},
             {"bottom left", "60", "-60", "59", "-242", "bottomLeft"},
             {"bottom right", "-60", "60", "-361", "-242", "bottomRight"},
             {"top left", "120", "-120", "59", "60", "topLeft"},
             {"top right", "-120", "120", "-361", "60", "topRight"},
             {"top center", "180", "180", "-151", "95", "topCenter"},
             {"none", "0", "0", "-151", "-91", "none"}}) {
        std::string out;
        std::string err;
        ASSERT_EQ(onboardingProbeRun(
                      {"--art", library, "--onboarding", direction, "--text", "tutorial_click_1"}, out, err),
                  0)
            << err;
        EXPECT_EQ(out, "arrow " + direction + " rotation " + angle + " exclamation " + exclamation +
                           "\nbox " + direction + " x " + x + " y " + y + " w 300 h 182 tail " + tail + "\n");
    }
}

TEST(HudProbeOnboarding, TheScreenshotShowsTheArrowAboveThePointAndTheBoxAboveIt) {
    vex::test::TempDir folder;
    const auto png = folder.path() / "onboarding.png";
    std::string out;
    std::string err;
    ASSERT_EQ(
        onboardingProbeRun({"--art", vex::test::artFixture("bundled").string(), "--onboarding",
                            "bottom center", "--text", "tutorial_click_1", "--screenshot", png.string()},
                           out, err),
        0)
        << err;
    const auto decoded = rt::ImageDecoder::decodeFile(png);
    ASSERT_TRUE(decoded) << decoded.error;
    const auto& picture = decoded.bitmap;
    // The point is at (512, 384); this sample is 12 to its left and 64 above.
    const uint32_t arrow = picture->getPixel(500, 384 - 64);
    EXPECT_GT((arrow >> 16) & 0xFF, 150u) << std::hex << arrow;
    EXPECT_LT((arrow >> 8) & 0xFF, 120u) << std::hex << arrow;
    EXPECT_EQ(picture->getPixel(512, 384 + 40), 0xFFFFFFu) << "nothing below the point";
    // (400, 234) is (-112, -150) from the point, inside the box that starts at (-151, -277).
    const uint32_t box = picture->getPixel(400, 384 - 150);
    EXPECT_GT(box & 0xFF, (box >> 16) & 0xFF) << std::hex << box << ": the box's blue above the arrow";
    EXPECT_EQ(onboardingProbeRun({"--onboarding"}, out, err), 1);
    EXPECT_NE(err.find("needs a value"), std::string::npos) << err;
}

} // namespace
