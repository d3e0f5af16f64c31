// hud_probe --economy over the new-crystal scenarios: the queue check's
// dialog stores the won crystal in the idle crystallizer, or, without one,
// sells it through its question.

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
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// Writes the script, runs the scenario with the player, dialog and job lines switched on, and
// returns the status. The folder lives until the function returns, so the script is there for the
// entire run.
int newCrystalProbeRun(const std::string& scenario, const std::string& script, std::string& out) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << script;
    const std::vector<std::string> arguments = {
        "--art",          vex::test::artFixture("bundled").string(),
        "--economy",      std::string(VEX_HUD_PROBE_SCENARIOS) + "/" + scenario,
        "--script",       path.string(),
        "--print-player", "--print-dialogs",
        "--print-jobs"};
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    // The error text is appended to the output, so a failure message that prints this one string
    // shows both.
    out = outStream.str() + errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// Matches only at the start of a line. The callers end their prefix with a space, so "2 job "
// takes neither frame 12 nor a longer word.
std::vector<std::string> newCrystalProbeLines(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.compare(0, start.size(), start) == 0)
            lines.push_back(line);
    return lines;
}

bool newCrystalProbeEndsWith(const std::string& line, const std::string& end) {
    // The length is tested first because the unsigned subtraction would wrap for a line shorter
    // than the ending.
    return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
}

// The count of waiting crystals goes from 1 on frame 0 to 0 on frame 2, while a storage job
// appears: together they show that the crystal moved and was not just dropped.
TEST(HudProbeNewCrystal, DoneStoresTheWonCrystalInTheIdleCrystallizer) {
    std::string out;
    ASSERT_EQ(newCrystalProbeRun("new_crystal.json", "1 player checkBattleCrystalQueue\n2 tap DoneButtonMC\n", out), 0)
        << out;
    const auto start = newCrystalProbeLines(out, "0 player ");
    ASSERT_EQ(start.size(), 1u) << out;
    EXPECT_TRUE(newCrystalProbeEndsWith(start[0], " crystals 1")) << start[0];
    // The star follows the last dialog named on the layer; in the next test it passes from this
    // dialog to the question opened over it.
    EXPECT_NE(out.find("frame 1 layer NewCrystalDialog* "), std::string::npos) << out;
    const auto done = newCrystalProbeLines(out, "2 player ");
    ASSERT_EQ(done.size(), 1u) << out;
    EXPECT_TRUE(newCrystalProbeEndsWith(done[0], " crystals 0")) << done[0];
    // The job lines of frame 2 may cover several jobs, so one with 10 as a word of its own is
    // enough.
    bool storage = false;
    for (const auto& job : newCrystalProbeLines(out, "2 job "))
        storage = storage || job.find(" 10 ") != std::string::npos;
    EXPECT_TRUE(storage) << "a storage job in frame 2\n" << out;
    EXPECT_NE(out.find("frame 2 layer - "), std::string::npos) << "the dialog off the layer\n" << out;
}

// Selling takes one step more than storing: the sell button on frame 2 only opens the question
// over the dialog, and OK on frame 3 pays, removes the crystal and empties the layer.
TEST(HudProbeNewCrystal, WithoutACrystallizerTheCrystalIsSoldForItsPrice) {
    std::string out;
    ASSERT_EQ(newCrystalProbeRun("new_crystal_full.json",
                                 "1 player checkBattleCrystalQueue\n2 tap sellButton\n3 tap OkButtonMC\n", out),
              0)
        << out;
    EXPECT_NE(out.find("frame 2 layer NewCrystalDialog backdrop ConfirmationDialogSimple* "), std::string::npos) << out;
    // The amount is part of the prefix and the space after it closes the number, so 10230 would
    // not match. A wrong amount leaves the list empty and fails the size check.
    const auto paid = newCrystalProbeLines(out, "3 player currency 1023 ");
    ASSERT_EQ(paid.size(), 1u) << out;
    EXPECT_TRUE(newCrystalProbeEndsWith(paid[0], " crystals 0")) << paid[0];
    EXPECT_NE(out.find("frame 3 layer - "), std::string::npos) << out;
}

} // namespace
