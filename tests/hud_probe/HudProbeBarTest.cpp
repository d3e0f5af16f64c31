// hud_probe --economy: the action bar of a scenario's building, printed,
// traced and drawn.
#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifndef VEX_HUD_PROBE_SCENARIOS
// Lets the file compile where the build names no scenario folder.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

int hudProbeBarRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

std::string hudProbeBarScenario(const char* name) {
    return std::string(VEX_HUD_PROBE_SCENARIOS) + "/" + name;
}

// One "button" line of the printed bar. The vars are the rest of that line as it stands, with the
// blank that leads it.
struct HudProbeBarButton {
    std::string symbol;
    double x = 0;
    double width = 0;
    std::string vars;
};

TEST(HudProbeBar, AHabitatsRowItsSlideAndItsPicture) {
    vex::test::TempDir folder;
    const auto first = folder.path() / "first.png";
    const auto last = folder.path() / "last.png";
    std::string out;
    std::string err;
    // Each call overwrites out and err. The 12-frame run comes last and is the one that prints, so
    // the parsing below reads its output; the one-frame run is there for its picture.
    const auto run = [&](int frames, const std::filesystem::path& png, bool print) {
        std::vector<std::string> arguments = {"--economy",    hudProbeBarScenario("habitat-three.json"),
                                              "--bar",        "habitat",
                                              "--frames",     std::to_string(frames),
                                              "--screenshot", png.string()};
        if (print) {
            arguments.push_back("--print-bar");
            arguments.push_back("--trace-bar");
        }
        return hudProbeBarRun(arguments, out, err);
    };
    ASSERT_EQ(run(1, first, false), 0) << err;
    ASSERT_EQ(run(12, last, true), 0) << err;

    // Four kinds of line are told apart by their first word: the bar, a button, a frame header,
    // and after such a header one traced line per button with x, y and alpha. Until a header has
    // set the frame, unknown lines are skipped.
    std::istringstream lines(out);
    std::string line;
    double barWidth = 0;
    double barHeight = 0;
    std::vector<HudProbeBarButton> buttons;
    std::map<int, std::vector<std::vector<double>>> traced;
    int frame = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "bar") {
            // The quoted part before it may hold blanks, so reading by words would go astray; the
            // numbers are taken from behind the closing quote and the eight characters of the
            // search text.
            const auto at = line.find("\" width ");
            ASSERT_NE(at, std::string::npos) << line;
            std::istringstream rest(line.substr(at + 8));
            std::string height;
            rest >> barWidth >> height >> barHeight;
        } else if (word == "button") {
            HudProbeBarButton button;
            std::string x, width, vars;
            // The words x, width and vars are labels, read only to step over them.
            words >> button.symbol >> x >> button.x >> width >> button.width >> vars;
            std::getline(words, button.vars);
            buttons.push_back(button);
        } else if (word == "frame") {
            words >> frame;
        } else if (frame > 0) {
            double x = 0, y = 0, alpha = 0;
            words >> x >> y >> alpha;
            traced[frame].push_back({x, y, alpha});
        }
    }
    // Stops here on a wrong count, since the checks below index the buttons directly and call
    // back().
    ASSERT_EQ(buttons.size(), 7u) << out;
    const std::vector<std::string> symbols = {"InfoButtonMC",        "PetButtonMC", "PetButtonMC",
                                              "PetButtonMC",         "PetButtonMC", "UpgradeButtonMC",
                                              "CollectLunarButtonMC"};
    // Each button is expected 10 past the end of the one before, cut to a whole number: a width of
    // 60.5 at 0 puts the next at 70, not 70.5. The cut is made at every step, so fractions do not
    // add up along the row.
    double running = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].symbol, symbols[i]) << i;
        EXPECT_EQ(buttons[i].x, running) << i;
        running = std::trunc(running + buttons[i].width + 10);
    }
    // Slot 1 holds no creature; the others do.
    EXPECT_EQ(buttons[1].vars, " appointment pet slot centerSelectItem");
    EXPECT_EQ(buttons[2].vars, " appointment");
    EXPECT_EQ(buttons[3].vars, " appointment pet slot centerSelectItem");

    // Each frame covers 1 - 2^-t of what is left, from 165 and the stacked start.
    ASSERT_EQ(traced.size(), 12u);
    // The middle of the whole row. All buttons start centred on it, one over the other: with the
    // last at 400 and 60 wide it is 230, and a button 60 wide starts at 200.
    const double mid = (buttons.back().x + buttons.back().width) * 0.5;
    for (size_t i = 0; i < buttons.size(); ++i) {
        double y = 165;
        double x = mid - buttons[i].width * 0.5;
        for (int f = 1; f <= 12; ++f) {
            // Frame 1 has t = 0 and covers nothing, so the start itself is traced. Then y goes
            // from 165 to 82.5 at t = 1 and to 20.625 at t = 2. After t = 9 the expected values
            // stand still, by then far closer to the goal than the tolerance of 1e-6.
            const double t = f - 1;
            if (t < 10) {
                const double done = t == 10 ? 1 : 1 - std::pow(2, -t);
                y = y + (0 - y) * done;
                x = x + (buttons[i].x - x) * done;
            }
            ASSERT_EQ(traced[f].size(), buttons.size()) << f;
            EXPECT_NEAR(traced[f][i][0], x, 1e-6) << i << " frame " << f;
            EXPECT_NEAR(traced[f][i][1], y, 1e-6) << i << " frame " << f;
            // The alpha grows by an eighth per frame from 0.125 at frame 1, is full at frame 8 and
            // stays at 1 from there, before the slide has ended.
            EXPECT_DOUBLE_EQ(traced[f][i][2], std::min(1.0, 0.125 * f)) << i << " frame " << f;
        }
    }

    // At frame 12 every button is drawn where it was not at frame 1.
    const auto before = rt::ImageDecoder::decodeFile(first);
    const auto after = rt::ImageDecoder::decodeFile(last);
    ASSERT_TRUE(before && after);
    // The bar is centred on a screen 1024 wide and ends 25 above the bottom of its 768: a bar 400
    // wide starts at 312. Button positions are relative to this corner.
    const double barX = 1024 * 0.5 - barWidth * 0.5;
    const double barY = 768 - (barHeight + 25);
    for (const HudProbeBarButton& button : buttons) {
        // One pixel per button, in its middle column and 8 below the bar's top. It is compared
        // only for a difference between the two pictures, so no colour has to be known.
        const int x = static_cast<int>(barX + button.x + button.width * 0.5);
        const int y = static_cast<int>(barY + 8);
        EXPECT_NE(before.bitmap->getPixel(x, y), after.bitmap->getPixel(x, y))
            << button.symbol << " at " << x;
    }
}

TEST(HudProbeBar, ScriptedRemovalEndsTheSlideOnce) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    {
        // The inner block closes the file, so the script is complete on disk before the probe
        // reads it.
        std::ofstream file(script);
        file << "3 tick\n5 deselect\n";
    }
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeBarRun({"--economy", hudProbeBarScenario("breeding-idle.json"), "--bar", "breeder",
                              "--print-bar", "--script", script.string(), "--frames", "14"},
                             out, err),
              0)
        << err;
    EXPECT_NE(out.find("button InfoButtonMC x 0 "), std::string::npos) << out;
    EXPECT_NE(out.find("button StartBreedingButtonMC "), std::string::npos) << out;
    // Four frames in, then the slide-out's t = 4 to 7 in frames 5 to 8.
    EXPECT_NE(out.find("8 FinishedTileSlideOut\n"), std::string::npos) << out;
    // The first and last find agree only if the event is printed once. Both would also agree on
    // finding nothing, which the check above rules out.
    EXPECT_EQ(out.find("FinishedTileSlideOut"), out.rfind("FinishedTileSlideOut"));
}

TEST(HudProbeBar, SampleScenariosShowTheirButtons) {
    // The present and absent texts are plain substrings of the whole output, so "bar " with no
    // "button " stands for a bar that is there but empty, as for the decoration.
    struct Case {
        const char* scenario;
        const char* bar;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // The absent lists matter as much as the present ones: a busy breeder must offer finish and
    // cancel and no longer start, and a laboratory being upgraded must not offer crafting.
    const std::vector<Case> cases = {
        {"breeding-busy.json",
         "breeder",
         {"FinishBreedingButtonMC", "CancelBreedButtonMC"},
         {"StartBreedingButtonMC"}},
        // The bundled comm tower works from its first level.
        {"comm-tower.json", "tower", {"AllianceButtonMC", "ChallengeShopButtonMC"}, {"UpgradeButtonMC", "[Broken]"}},
        {"quantum-boosting.json", "booster", {"InfoButtonMC"}, {"SuperChargeButtonMC", "UpgradeButtonMC"}},
        {"forge-recipe.json", "forge", {"finishRecipeButtonMC"}, {"CraftTalismansButtonMC"}},
        {"decoration.json", "lamp", {"bar "}, {"button "}},
        {"laboratory-upgrading.json",
         "lab",
         {"FinishUpgradeButtonMC", "CancelUpgradeButtonMC"},
         {"CraftItemsButtonMC"}},
    };
    // The scenario's name goes into each message, as the cases share these checks. A run that
    // fails ends the test, and the cases after it are not tried.
    for (const Case& c : cases) {
        std::string out;
        std::string err;
        ASSERT_EQ(
            hudProbeBarRun({"--economy", hudProbeBarScenario(c.scenario), "--bar", c.bar, "--print-bar"}, out,
                           err),
            0)
            << c.scenario << err;
        for (const auto& text : c.present)
            EXPECT_NE(out.find(text), std::string::npos) << c.scenario << ": " << text << "\n" << out;
        for (const auto& text : c.absent)
            EXPECT_EQ(out.find(text), std::string::npos) << c.scenario << ": " << text << "\n" << out;
    }
    std::string out;
    std::string err;
    // An unknown building has to end the run with status 1 and be named in the error text, and not
    // print an empty bar.
    EXPECT_EQ(hudProbeBarRun({"--economy", hudProbeBarScenario("breeding-idle.json"), "--bar", "nowhere"},
                             out, err),
              1);
    EXPECT_NE(err.find("no building nowhere"), std::string::npos) << err;
}

} // namespace
