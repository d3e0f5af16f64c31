// hud_probe --print-card over the pet card scenario: the card opened on the
// first habitat pet, one training step with its four sounds and progress, a
// second tap ignored while it runs, the floating gains, and the left arrow
// wrapping round to the last pet (at the maximum level).

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifndef VEX_HUD_PROBE_SCENARIOS
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// Keeps the lines that begin with the given text, in printed order. An empty start matches every
// line, which the test uses to walk the whole output. Since the match is anchored at the line's
// start, "2 pet 0 " cannot pick up a line of frame 12 or 82.
std::vector<std::string> cardProbeLines(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.compare(0, start.size(), start) == 0)
            lines.push_back(line);
    return lines;
}

// The text given is a prefix, so an expectation may stop before the values it does not care about.
bool cardProbeHas(const std::string& out, const std::string& line) {
    return !cardProbeLines(out, line).empty();
}

// Runs the probe in process on a script written to a temporary folder. The folder has to live
// until the run returns, because the script is read from it. The output and error text are filled
// in on failure too, so a failed status can be reported with its reason.
int cardProbeRun(const std::string& script, int frames, std::string& out, std::string& err) {
    vex::test::TempDir dir;
    const auto path = dir.path() / "card.txt";
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the probe opens it.
    std::ofstream(path) << script;
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run({"--art", vex::test::artFixture("bundled").string(), "--economy",
                                      std::string(VEX_HUD_PROBE_SCENARIOS) + "/pet_card.json", "--print-card",
                                      "--print-player", "--print-sounds", "--frames", std::to_string(frames),
                                      "--script", path.string()},
                                     outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// The second tap at frame 10 falls between the first at 2 and the last step at 25. The run has 82
// frames so that the arrow tapped at 80 still gets its output.
TEST(HudProbeCard, OneTrainingStepThroughTheCardThenTheLeftArrowToTheLastPet) {
    std::string out;
    std::string err;
    ASSERT_EQ(cardProbeRun("1 open petInfoDialog [1, {\"$pet\": 0}, null, 0]\n"
                           "2 tap TrainBeastButtonMC\n"
                           "10 tap TrainBeastButtonMC\n"
                           "80 tap leftArrow\n",
                           82, out, err),
              0)
        << err;
    EXPECT_TRUE(cardProbeHas(out, "1 play info_flame")) << out;
    EXPECT_TRUE(cardProbeHas(
        out, "1 card pet 0 train on tomax on evolve hidden warning \"\" progress 0 crystal \"\" talisman hidden"))
        << out;
    // Both training buttons go off in the frame of the tap, and the price and the new level are
    // booked in that frame as well, ahead of the steps shown later.
    EXPECT_TRUE(cardProbeHas(out, "2 card pet 0 train off tomax off ")) << out;
    EXPECT_TRUE(cardProbeHas(out, "2 player currency 980 ")) << out;
    EXPECT_TRUE(cardProbeHas(out, "2 pet 0 monster 21 level 4 ")) << out;
    EXPECT_TRUE(cardProbeHas(out, "2 statistic xp_monster_gain ")) << out;

    // The four steps: a sound and a progress each, six frames apart; nothing for the second tap.
    std::vector<std::string> plays;
    // Names that begin with # are left out. The rest is compared as a whole list, so an extra
    // sound from the second tap would fail the test.
    for (const std::string& line : cardProbeLines(out, ""))
        if (line.find(" play ") != std::string::npos && line.find(" play #") == std::string::npos)
            plays.push_back(line);
    EXPECT_EQ(plays, (std::vector<std::string>{"1 play info_flame", "7 play monster_gain_xp_tier_one",
                                                "13 play monster_gain_xp_tier_two",
                                                "19 play monster_gain_xp_tier_three", "25 play monster_level_up",
                                                "80 play info_aquatic"}))
        << out;
    // A tap that had trained again would print a changed pet or player at frame 10, as the first
    // did at frame 2.
    EXPECT_TRUE(cardProbeLines(out, "10 pet ").empty()) << out;
    EXPECT_TRUE(cardProbeLines(out, "10 player ").empty()) << out;
    for (const auto& [frame, progress] : std::vector<std::pair<int, int>>{{7, 1}, {13, 2}, {19, 3}}) {
        const auto card = cardProbeLines(out, std::to_string(frame) + " card pet 0 ");
        ASSERT_EQ(card.size(), 1u) << out;
        EXPECT_NE(card[0].find(" progress " + std::to_string(progress) + " "), std::string::npos) << card[0];
    }
    // The fourth step, at frame 25, sets the progress back to 0 instead of 4 and turns both
    // buttons on again.
    const auto stopped = cardProbeLines(out, "25 card pet 0 train on tomax on ");
    ASSERT_EQ(stopped.size(), 1u) << out;
    EXPECT_NE(stopped[0].find(" progress 0 "), std::string::npos) << stopped[0];

    // The gains: three a frame from 26 to 73, rising a pixel a frame and fading.
    const auto pet = cardProbeLines(out, "2 pet 0 ");
    const auto before = cardProbeLines(out, "1 pet 0 ");
    ASSERT_EQ(pet.size(), 1u);
    ASSERT_EQ(before.size(), 1u);
    // Reads the whole number after a named word. The added 2 covers the spaces on both sides of
    // the name, and the name must occur in the line.
    const auto stat = [](const std::string& line, const std::string& name) {
        const auto at = line.find(" " + name + " ");
        return std::stoi(line.substr(at + name.size() + 2));
    };
    // The order attack, defense, production is the order of the float indexes 0 to 2 checked
    // below.
    const std::vector<std::string> gains = {
        "+" + std::to_string(stat(pet[0], "attack") - stat(before[0], "attack")),
        "+" + std::to_string(stat(pet[0], "defense") - stat(before[0], "defense")),
        "+" + std::to_string(stat(pet[0], "production") - stat(before[0], "production"))};
    const auto floats = cardProbeLines(out, "");
    int floatLines = 0;
    double firstY[3] = {0, 0, 0};
    for (const std::string& line : floats) {
        std::istringstream words(line);
        int frame = 0;
        std::string op;
        int index = -1;
        // A line that does not start with a number leaves op empty and is skipped like any other
        // kind.
        words >> frame >> op;
        if (op != "float")
            continue;
        ++floatLines;
        std::string text;
        double x = 0, y = 0, alpha = 0;
        words >> index >> text >> x >> y >> alpha;
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        EXPECT_GE(frame, 26) << line;
        EXPECT_LE(frame, 73) << line;
        EXPECT_EQ(text, "\"" + gains[static_cast<size_t>(index)] + "\"") << line;
        if (frame == 26)
            firstY[index] = y;
        // The height at frame 26 is the base, so that frame's lines must come first. At frame 73 a
        // gain is 47 pixels higher and its alpha is 1 - 47/48, about 0.02.
        EXPECT_DOUBLE_EQ(y, firstY[index] - (frame - 26)) << line;
        EXPECT_NEAR(alpha, 1.0 - (frame - 26) / 48.0, 1e-9) << line;
    }
    // Frames 26 to 73 are 48 frames with three gains each, 144 lines. Without this count the loop
    // would also pass on an output with no gains.
    EXPECT_EQ(floatLines, 3 * 48) << out;

    const auto last = cardProbeLines(out, "80 card pet 2 ");
    ASSERT_EQ(last.size(), 1u) << out;
    EXPECT_EQ(last[0].rfind("80 card pet 2 train hidden tomax hidden evolve hidden warning \"Maximum level reached\" "
                            "progress 4 ",
                            0),
              0u)
        << last[0];
}

} // namespace
