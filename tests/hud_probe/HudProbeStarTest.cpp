// The probe's star line: the bundled upgrade star, built as its art row's
// class over the stored player, plays the part it is given and hides; the
// starter choice's trace and pictures.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

#ifndef VEX_HUD_PROBE_SCENARIOS
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// A player without pets, the test library's layout and a seeded source: the
// six kinds in a row from the two places the art gives, the tapped one on,
// and the confirmed kind the player's first pet with its statistic.
TEST(HudProbeStarter, TheTappedKindIsOnAndConfirmedItIsThePlayersFirstPet) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "starter.txt";
    std::ofstream(script) << "1 open selectFirstPetDialog\n3 tap SelectFirstPetIconMC#5\n4 tap ConfirmButtonMC\n";
    const auto probe = [&](const char* frames, std::string& out) {
        std::ostringstream outStream;
        std::ostringstream errStream;
        const int status = hudprobe::run(
            {"--art", vex::test::artFixture("bundled").string(), "--art", vex::test::artFixture("hud_test").string(),
             "--economy", std::string(VEX_HUD_PROBE_SCENARIOS) + "/no_pets.json", "--seed", "7", "--tree",
             "--geometry", "--print-player", "--script", script.string(), "--frames", frames},
            outStream, errStream);
        art::ArtLibrary::reset();
        out = outStream.str() + errStream.str();
        return status;
    };
    std::string out;
    ASSERT_EQ(probe("3", out), 0) << out;
    std::vector<std::string> icons;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("SelectFirstPetButton ") != std::string::npos)
            icons.push_back(line.substr(line.find(" at ")));
    EXPECT_EQ(icons, (std::vector<std::string>{" at 100 500 scale 1 frame 2 \"off\"", " at 240 500 scale 1 frame 2 \"off\"",
                                               " at 380 500 scale 1 frame 2 \"off\"", " at 520 500 scale 1 frame 2 \"off\"",
                                               " at 660 500 scale 1 frame 1 \"on\"", " at 800 500 scale 1 frame 2 \"off\""}))
        << out;
    // The fifth kind of the catalogue's starters.
    ASSERT_EQ(probe("4", out), 0) << out;
    EXPECT_NE(out.find("\n4 pet 0 monster 105 level 1 "), std::string::npos) << out;
    EXPECT_NE(out.find("\n4 statistic starterBeastPicked {\"monsterId\":105}\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("SelectFirstPetIconMC"), std::string::npos) << "no placeholder left";
}

// The starter choice's pictures as they load (--downloads): each icon's portrait fills its ring,
// clipped round, so the box's corner shows the ring and not the picture's dark corner; the second
// evolution is the black silhouette of the creature, not of a square.
TEST(HudProbeStarter, ThePortraitsFillTheirRingsAndTheSecondEvolutionIsTheCreaturesSilhouette) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "starter.txt";
    const auto png = folder.path() / "starter.png";
    std::ofstream(script) << "1 open selectFirstPetDialog\n";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(hudprobe::run({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                             (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--seed", "3",
                             "--downloads", "--frames", "30", "--script", script.string(), "--screenshot", png.string()},
                            out, err),
              0)
        << err.str();
    art::ArtLibrary::reset();
    const auto decoded = rt::ImageDecoder::decodeFile(png);
    ASSERT_TRUE(decoded) << decoded.error;
    const auto& bitmap = decoded.bitmap;
    const auto brightest = [](uint32_t pixel) {
        return std::max({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF});
    };
    // The icons from (72, 500), 152 apart, rings 120 across.
    for (int icon = 0; icon < 6; ++icon) {
        const int left = 72 + icon * 152;
        const uint32_t ring = bitmap->getPixel(left + 22, 522);
        EXPECT_GT(brightest(ring), 0x50u) << "icon " << icon << " corner " << std::hex << ring;
        // Near the ring's top the portrait's own disc shows, not the ring.
        const uint32_t top = bitmap->getPixel(left + 60, 500 + 14);
        uint32_t apart = 0;
        for (int shift : {0, 8, 16})
            apart = std::max<uint32_t>(apart, static_cast<uint32_t>(std::abs(static_cast<int>((top >> shift) & 0xFF) -
                                                                           static_cast<int>((ring >> shift) & 0xFF))));
        EXPECT_GT(apart, 40u) << "icon " << icon << " top " << std::hex << top << " ring " << ring;
    }
    // The second evolution's box, 128 wide from (747, 150): its corners are the panel's colour and
    // the creature's outline is dark.
    const uint32_t panel = bitmap->getPixel(740, 155);
    EXPECT_EQ(bitmap->getPixel(752, 155), panel) << std::hex << bitmap->getPixel(752, 155);
    EXPECT_EQ(bitmap->getPixel(870, 155), panel) << std::hex << bitmap->getPixel(870, 155);
    int dark = 0;
    for (int y = 150; y < 278; ++y)
        for (int x = 747; x < 875; ++x)
            dark += brightest(bitmap->getPixel(x, y)) < 0x1C ? 1 : 0;
    EXPECT_GT(dark, 1000);
    EXPECT_LT(dark, 128 * 128 / 3);
}

} // namespace
