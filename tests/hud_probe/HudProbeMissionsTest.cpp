// hud_probe's mission-complete dialog: the literal trace of the bundled
// mission of 50 experience and 1,200 star gems opened by its name object, and
// Done taking it out of the queue.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kProbeGemMission = 330;

TEST(HudProbeMissions, TheLiteralTraceShowsTheRewardsAndDoneTakesTheDialogAway) {
    vex::test::TempDir dir;
    const auto script = dir.path() / "mission.txt";
    std::ofstream(script) << "1 open completeMissionDialog [{\"$skillPoint\": " << kProbeGemMission
                          << "}]\n2 tap DoneButtonMC\n";
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(
        {"--art", vex::test::artFixture("bundled").string(), "--player-data",
         (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--trace-art", "--print-dialogs",
         "--script", script.string()},
        outStream, errStream);
    art::ArtLibrary::reset();
    const std::string out = outStream.str();
    ASSERT_EQ(status, 0) << errStream.str();
    for (const char* line : {"1 text CompleteMissionDialog.info$expReward \"50\"\n",
                             "1 text CompleteMissionDialog.info$stargemReward \"1,200\"\n",
                             "1 text CompleteMissionDialog.info$missionName \"Gem Seeker\"\n",
                             "dialog CompleteMissionDialog flags 11\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << out;
    bool iconLine = false;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("1 clip CompleteMissionDialog.rewardIcon ", 0) == 0)
            iconLine = iconLine || (line.find("\"currency2\" stopped") != std::string::npos);
    }
    EXPECT_TRUE(iconLine) << out;
    // Done on frame 2 takes the dialog off the layer and out of the queue.
    const size_t second = out.find("frame 2 layer - ");
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_EQ(out.find("dialog CompleteMissionDialog", second), std::string::npos) << out;
}

} // namespace
