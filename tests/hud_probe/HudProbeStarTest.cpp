// The probe's star line: the bundled upgrade star, built as its art row's
// class over the stored player, plays the part it is given and hides.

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

TEST(HudProbeStar, AStarLinePlaysThePartAndTheStarHidesWhenItStops) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "star.txt";
    std::ofstream(script) << "2 star 1\n";
    const std::string reply = (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
    const std::string art = vex::test::artFixture("bundled").string();
    struct Case {
        const char* frames;
        const char* tree;
    };
    // Shown from frame 2, stopped on its frame 15 at frame 15, hidden the frame after.
    for (const Case& c : {Case{"1", "UpgradeStar UpgradeStarAnimationMC hidden\n"},
                          Case{"15", "UpgradeStar UpgradeStarAnimationMC\n"},
                          Case{"16", "UpgradeStar UpgradeStarAnimationMC hidden\n"}}) {
        SCOPED_TRACE(c.frames);
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(hudprobe::run({"--art", art, "--player-data", reply, "--symbol", "UpgradeStarAnimationMC",
                                 "--script", script.string(), "--frames", c.frames, "--tree"},
                                out, err),
                  0)
            << err.str();
        art::ArtLibrary::reset();
        EXPECT_EQ(out.str(), c.tree);
    }

    std::ofstream(script) << "1 star 1\n";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(hudprobe::run({"--art", art, "--symbol", "OkButtonMC", "--script", script.string()}, out, err),
              1);
    art::ArtLibrary::reset();
    EXPECT_NE(err.str().find("star wants an UpgradeStar"), std::string::npos) << err.str();
}

TEST(HudProbeRewardWidgets, TheAmountOfAGameVariableRewardAndTheStarterChoicesEvent) {
    vex::test::TempDir folder;
    const std::string art = vex::test::artFixture("bundled").string();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(
        hudprobe::run({"--art", art, "--symbol", "StarRewardImageMC", "--bind",
                       "reward={\"$reward\": {\"type\": 4, \"gameVar\": \"currency\", \"value\": 2500}}",
                       "--tree"},
                      out, err),
        0)
        << err.str();
    art::ArtLibrary::reset();
    EXPECT_NE(out.str().find("StarRewardImageMC.info$getRewardAmount = \"2.5k\""), std::string::npos)
        << out.str();

    const auto script = folder.path() / "tap.txt";
    std::ofstream(script) << "2 tap SelectFirstPetIconMC\n";
    out.str("");
    err.str("");
    ASSERT_EQ(hudprobe::run({"--art", art, "--symbol", "SelectFirstPetIconMC", "--print-events",
                             "On Select This Starting Pet", "--script", script.string()},
                            out, err),
              0)
        << err.str();
    art::ArtLibrary::reset();
    EXPECT_NE(out.str().find("2 event On Select This Starting Pet SelectFirstPetIconMC\n"), std::string::npos)
        << out.str();
}

} // namespace
