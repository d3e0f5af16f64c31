// hud_probe --economy over the battle egg scenarios: the queue check's dialog,
// its sale through the confirmation, and the cargo kept without an incubator.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifndef VEX_HUD_PROBE_SCENARIOS
// Fallback that keeps the file compiling when the build passes no scenario folder. The run helper
// puts a slash and the scenario name behind this value.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// Runs the probe inside the test process and returns its exit status. The script goes into a
// temporary folder that lives until this function returns, so the probe must be done with the file
// by then. Both out and err are replaced whatever the status, which lets a failed assertion print
// err.
int battleEggProbeRun(const std::string& scenario, const std::string& script, std::string& out, std::string& err) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    {
        // The inner block ends the stream's life before the probe starts. Without it the script
        // could still sit in the stream's buffer when the probe opens the file by its path.
        std::ofstream file(path);
        file << script;
    }
    const std::vector<std::string> arguments = {
        "--art",           vex::test::artFixture("bundled").string(),
        "--economy",       std::string(VEX_HUD_PROBE_SCENARIOS) + "/" + scenario,
        "--script",        path.string(),
        "--print-player",  "--print-dialogs",
        "--print-jobs"};
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    // The library is reached through a static call and outlives the run, so it is reset here to
    // keep one run's art from reaching the next test.
    art::ArtLibrary::reset();
    return status;
}

// Keeps the output's order. The callers end their prefix with a space, so "currency 1000 " does
// not match a line with 10000.
std::vector<std::string> battleEggProbeLines(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        if (line.compare(0, start.size(), start) == 0)
            lines.push_back(line);
    }
    return lines;
}

bool battleEggProbeEndsWith(const std::string& line, const std::string& end) {
    // The size test must come first: for a line shorter than the ending, the unsigned subtraction
    // would wrap to a huge position and compare would throw.
    return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
}

TEST(HudProbeBattleEgg, TheQueuedEggIsSoldThroughItsConfirmationForTheShownPrice) {
    std::string out;
    std::string err;
    ASSERT_EQ(battleEggProbeRun("battle_eggs.json",
                                "1 player checkBattleEggQueue\n2 tap SellDialogButtonMC\n3 tap SellEggDialogButtonMC\n",
                                out, err),
              0)
        << err;
    const auto start = battleEggProbeLines(out, "0 player currency 1000 ");
    // Fatal, because the next line indexes the first element.
    ASSERT_EQ(start.size(), 1u) << out;
    EXPECT_TRUE(battleEggProbeEndsWith(start[0], " eggs 1 crystals 0")) << start[0];
    EXPECT_NE(out.find("frame 1 layer NewBattleEggDialog* "), std::string::npos) << out;
    // A tap that cannot press its target is reported as a "tap: name is ..." line rather than as a
    // failed run, so the zero status above does not prove the press.
    EXPECT_EQ(out.find("tap: SellDialogButtonMC is"), std::string::npos) << "the sale is open to three pets\n" << out;
    EXPECT_NE(out.find("frame 2 layer ConfirmationDialogSellEgg* cover on held NewBattleEggDialog"), std::string::npos)
        << out;
    EXPECT_NE(out.find("3 statistic new_egg {\"funnel\":\"sell\",\"monster\":202,\"source\":\"wild battle victory\"}"),
              std::string::npos)
        << out;
    // The credit is 200: currency goes from 1000 at frame 0 to 1200 at frame 3, while the egg
    // count falls from 1 to 0.
    const auto paid = battleEggProbeLines(out, "3 player currency 1200 ");
    ASSERT_EQ(paid.size(), 1u) << out;
    EXPECT_TRUE(battleEggProbeEndsWith(paid[0], " eggs 0 crystals 0")) << paid[0];
    EXPECT_NE(out.find("frame 3 layer - "), std::string::npos) << "both dialogs off the layer\n" << out;
    // The helper passes --print-jobs on each run, so an empty list means no job was reported at
    // frame 3, not that job printing was off.
    EXPECT_TRUE(battleEggProbeLines(out, "3 job ").empty()) << "nothing incubated\n" << out;
}

TEST(HudProbeBattleEgg, WithoutAnIncubatorTheEggGoesToTheCargoAfterTheTipOnce) {
    std::string out;
    std::string err;
    // The tip stands in front of the egg until the player dismisses it.
    ASSERT_EQ(battleEggProbeRun("battle_eggs_full.json",
                                "1 player checkBattleEggQueue\n2 close-active\n3 tap SendToCargoButtonMC\n", out, err),
              0)
        << err;
    EXPECT_NE(out.find("frame 1 layer NewBattleEggDialog backdrop TutorialDialog* "), std::string::npos) << out;
    EXPECT_EQ(out.find("tap: SendToCargoButtonMC is"), std::string::npos) << "send to cargo shown\n" << out;
    // Counted over the whole output rather than one frame, so a second tip at any point of the
    // script fails the test.
    const auto tips = battleEggProbeLines(out, "dialog TutorialDialog ");
    EXPECT_EQ(tips.size(), 1u) << out;
    EXPECT_NE(out.find("frame 3 layer - "), std::string::npos) << out;
    // No player line at frame 3 is read as no change to the counters. The frame 0 line checked
    // next gives the values that therefore still hold, with the egg already counted.
    EXPECT_TRUE(battleEggProbeLines(out, "3 player currency ").empty()) << "eggs 1 unchanged\n" << out;
    EXPECT_NE(out.find("0 player currency 1000 currency2 0 level 10 xp 3000 dust 0 fuel 30/30 eggs 1 crystals 0"),
              std::string::npos)
        << out;
}

TEST(HudProbeBattleEgg, ThePlayerStepWantsAKnownCheck) {
    std::string out;
    std::string err;
    // The step's word is checked against known names, so an unknown one ends the run with an error
    // status instead of being skipped.
    EXPECT_NE(battleEggProbeRun("battle_eggs.json", "1 player sellEverything\n", out, err), 0);
    EXPECT_NE(err.find("player wants a frame and checkBattleEggQueue or checkBattleCrystalQueue"), std::string::npos)
        << err;
}

} // namespace
