// The pet badges and the talisman picture as hud_probe draws them: a stored
// pet's portrait over the bundled art, and a stored talisman's claws and
// jewels over the HUD test art.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

int collectionProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

std::string collectionProbeReply() {
    return (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
}

// The tree line of the element (or clip) whose name ends the line's first two words.
std::string collectionProbeLine(const std::string& out, const std::string& start) {
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        const auto text = line.find_first_not_of(' ');
        if (text != std::string::npos && line.compare(text, start.size(), start) == 0)
            return line.substr(text);
    }
    return {};
}

TEST(HudProbeCollectionWidgets, AStoredPetsPortraitShowsItsBadges) {
    std::string out;
    std::string err;
    // Pet 3 of the fixture is a flame species of common rarity, never fused.
    ASSERT_EQ(collectionProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                                  collectionProbeReply(), "--symbol", "PetProfileIconMC", "--bind",
                                  R"(pet={"$pet": 3})", "--tree", "--geometry"},
                                 out, err),
              0)
        << err;
    const std::string background = collectionProbeLine(out, "PetElementBG PetProfileIconMC.elementBG at ");
    EXPECT_NE(background.find(" frame 3 \"flame\""), std::string::npos) << out;
    const std::string border = collectionProbeLine(out, "PetRarityBorder PetProfileIconMC.rarityBG at ");
    EXPECT_NE(border.find(" frame 2 \"common\""), std::string::npos) << out;
    const std::string echelon =
        collectionProbeLine(out, "PetEchelonElement PetProfileIconMC.echelonLevel at ");
    EXPECT_NE(echelon.find(" frame 1 \"hidden\" hidden"), std::string::npos) << out;
}

TEST(HudProbeCollectionWidgets, AStoredTalismansClawsStandOnItsPicture) {
    std::string out;
    std::string err;
    // Talisman 0 of the fixture is of recipe 1, a common one.
    ASSERT_EQ(collectionProbeRun({"--art", vex::test::artFixture("hud_test").string(), "--player-data",
                                  collectionProbeReply(), "--symbol", "TalismanImageMC", "--bind",
                                  R"(centerSelectItem={"$talisman": 0})", "--tree", "--geometry"},
                                 out, err),
              0)
        << err;
    const std::string common = " matrix 1,0,0,0,-15,0,0.95,0,0,40,0,0,0.83,0,-27,0,0,0,1,0";
    EXPECT_NE(collectionProbeLine(out, "HudElement TalismanImageMC.leftClaw at -4 50 scale 0.4"), "") << out;
    EXPECT_NE(collectionProbeLine(out, "HudElement TalismanImageMC.rightClaw at 84 50 scale 0.4"), "") << out;
    EXPECT_NE(collectionProbeLine(out, "TalismanJewel TalismanImageMC.leftClaw.leftJewel at ").find(common),
              std::string::npos)
        << out;
    EXPECT_NE(collectionProbeLine(out, "TalismanJewel TalismanImageMC.rightClaw.rightJewel at ").find(common),
              std::string::npos)
        << out;
}

} // namespace
