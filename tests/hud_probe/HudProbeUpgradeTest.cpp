// hud_probe --economy: a forge's upgrade confirmation opened without a
// callback over a scenario player short of dust, the dust bought in the
// shortage dialog and the upgrade started by the retry, traced frame by frame.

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

// Runs the probe and hands its output back through the two strings. They are filled on failure
// too, so a failed status can be shown together with its error text.
int upgradeProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// Finds the first line that begins with the given text; rfind with position 0 tries the match at
// the start of the line only.
std::string upgradeProbeLine(const std::string& out, const std::string& start) {
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        if (line.rfind(start, 0) == 0)
            return line;
    }
    // No match gives an empty line, so the searches made in it fail with a message and nothing is
    // dereferenced.
    return {};
}

TEST(HudProbeUpgrade, AForgeShortOfDustBuysTheRestAndStartsItsUpgrade) {
    vex::test::TempDir folder;
    const auto scenario = folder.path() / "forge.json";
    const auto script = folder.path() / "script.txt";
    {
        // The inner block closes both files before the run, so their text is flushed by the time
        // the probe opens them.
        std::ofstream file(scenario);
        file << R"({"player": {"level": 5, "dust": 40, "currency2": 20},
                   "buildings": [{"name": "forge", "tile": 313, "upgrade": 0}]})";
        // The buttons' shared press lock wants the second tap a few frames after the first.
        std::ofstream steps(script);
        // Frame 1 opens the confirmation with null in the callback's place, frame 2 tries the
        // upgrade and meets the shortage, and frame 10 buys the missing dust. The run has to last
        // ten frames for the last tap to count.
        steps << "1 open confirmationDialogUpgradeBuilding [null, {\"tile\": {\"$tile\": \"forge\"}}]\n"
                 "2 tap BuyBuildingUpgradeButtonMC\n"
                 "10 tap PurchaseRemainingLunarButtonMC\n";
    }
    std::string out;
    std::string err;
    ASSERT_EQ(upgradeProbeRun({"--art", vex::test::artFixture("bundled").string(), "--economy", scenario.string(),
                               "--clock", "0", "--print-player", "--print-dialogs", "--trace-art", "--frames", "10",
                               "--script", script.string()},
                              out, err),
              0)
        << err;
    const std::string dialog = "1 text ConfirmationDialogUpgradeBuilding.";
    // Each text is searched with its line end, so a longer value that merely starts the same way
    // doesn't pass.
    for (const std::string line :
         {dialog + "unlockCur0 \"200\"", dialog + "unlockNext0 \"500\"", dialog + "unlockCur1 \"Common\"",
          dialog + "unlockNext1 \"Uncommon\"", dialog + "info$upgradeLevel \"2\"",
          dialog + "info$upgradeTimeInfo \"03h 00m 00s\"",
          dialog + "reasonForFailure \"You need more cosmic dust to upgrade the forge.\""})
        EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
    EXPECT_NE(out.find("tile$getUpgradeCost$value \"100\"\n"), std::string::npos) << out;
    // At frame 2 both dialogs must be on the layer line: the shortage dialog with its star, and
    // the confirmation that has to survive until the purchase.
    const std::string frame2 = upgradeProbeLine(out, "frame 2 layer ");
    EXPECT_NE(frame2.find("InsufficientFundsDustDialog*"), std::string::npos) << out;
    EXPECT_NE(frame2.find("ConfirmationDialogUpgradeBuilding"), std::string::npos) << "still queued: " << frame2;
    // The player starts with 40 dust and 20 currency2, and the upgrade costs 100. The missing 60
    // dust cost 10 currency2, leaving 10, and 40 + 60 - 100 leaves 0 dust.
    const std::string player = upgradeProbeLine(out, "10 player currency ");
    EXPECT_NE(player.find(" currency2 10 "), std::string::npos) << out;
    EXPECT_NE(player.find(" dust 0 "), std::string::npos) << "60 bought, 100 paid: " << player;
    // The retry must also close the confirmation, so the layer is empty in the same frame as the
    // tap.
    EXPECT_NE(out.find("frame 10 layer - "), std::string::npos) << "no dialog left\n" << out;
}

} // namespace
