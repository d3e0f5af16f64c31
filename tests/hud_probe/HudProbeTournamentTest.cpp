// The probe's trial list over the stored player (no tournament progress):
// one line per trial of the content's tournament 1, the first open, the
// others locked, every normal medal dark, heroic hidden at difficulty 1.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(HudProbeTournament, TheTrialsOfTheContentsTournamentOneLineEach) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "trials.txt";
    std::ofstream(script) << "2 tourny 1\n3 tourny null\n";
    const std::string reply = (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
    const std::string art = vex::test::artFixture("bundled").string();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(hudprobe::run({"--art", art, "--player-data", reply, "--symbol", "TournamentListScrollMC",
                             "--print-trials", "--script", script.string()},
                            out, err),
              0)
        << err.str();
    art::ArtLibrary::reset();
    // The entries of the bundled trial button are 74 high.
    EXPECT_EQ(out.str(), "difficulty 1\n"
                         "trial 1 challenge 101 y 0 locked 0 normal \"SPnormalDark\" heroic hidden claimed 0\n"
                         "trial 2 challenge 102 y 79 locked 1 normal \"SPnormalDark\" heroic hidden claimed 0\n"
                         "trial 3 challenge 103 y 158 locked 1 normal \"SPnormalDark\" heroic hidden claimed 0\n"
                         "difficulty 0\n");

    std::ofstream(script) << "1 tourny 99\n";
    std::ostringstream none;
    std::ostringstream noneErr;
    EXPECT_EQ(hudprobe::run({"--art", art, "--player-data", reply, "--symbol", "TournamentListScrollMC",
                             "--script", script.string()},
                            none, noneErr),
              1);
    art::ArtLibrary::reset();
    EXPECT_NE(noneErr.str().find("tourny: no tournament 99"), std::string::npos) << noneErr.str();
}

} // namespace
