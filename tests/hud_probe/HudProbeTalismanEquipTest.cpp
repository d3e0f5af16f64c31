// hud_probe --economy with a scenario player's talismans and a housed pet: the
// talisman equip dialog opened, equipped and accepted by a script, the rising
// talisman traced frame by frame.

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

TEST(HudProbeTalismanEquip, TheAcceptedTalismanRisesAfterSixStillFramesThenReturnsWithOneLeft) {
    vex::test::TempDir folder;
    const auto scenario = folder.path() / "equip.json";
    const auto script = folder.path() / "script.txt";
    std::ofstream(scenario) << R"({"player": {"level": 5, "talismans": [1, 2]},
                                   "buildings": [{"name": "habitat", "tile": 306}],
                                   "steps": [{"at": 0, "do": "place-pet", "monster": 21, "in": "habitat"}]})";
    std::ofstream(script) << "1 open talismanEquipDialog [null, null]\n2 tap EquipButtonMC\n3 tap OkButtonMC\n";
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run({"--art", vex::test::artFixture("bundled").string(), "--economy",
                                      scenario.string(), "--clock", "0", "--print-dialogs", "--trace-art", "--frames",
                                      "40", "--script", script.string()},
                                     outStream, errStream);
    art::ArtLibrary::reset();
    const std::string out = outStream.str();
    ASSERT_EQ(status, 0) << errStream.str() << out;
    EXPECT_NE(out.find("2 text ConfirmationDialogSimple.info$infoText \"Give this talisman to the beast?\"\n"),
              std::string::npos)
        << out;
    // The rise: frame and y of each move of the talisman art.
    std::vector<int> frames;
    std::vector<double> ys;
    std::istringstream stream(out);
    std::string line;
    const std::string moved = " at TalismanEquipDialog.selectedTalisman ";
    while (std::getline(stream, line)) {
        const auto at = line.find(moved);
        if (at == std::string::npos)
            continue;
        frames.push_back(std::stoi(line.substr(0, at)));
        ys.push_back(std::stod(line.substr(line.rfind(' ') + 1)));
    }
    // Six still frames after the answer in frame 3; the last frame puts the art back at its start.
    const std::vector<double> expected = {151, 141.2, 131.596, 122.18408, 161};
    ASSERT_EQ(ys.size(), expected.size()) << out;
    for (size_t index = 0; index < ys.size(); ++index)
        EXPECT_NEAR(ys[index], expected[index], 1e-9) << index;
    ASSERT_EQ(frames.size(), 5u) << out;
    EXPECT_EQ(frames.front(), 9) << out;
    for (size_t index = 1; index < frames.size(); ++index)
        EXPECT_EQ(frames[index], frames[index - 1] + 1) << out;
    // One talisman is left: the dialog stays.
    const auto last = out.rfind("dialog TalismanEquipDialog");
    EXPECT_NE(last, std::string::npos) << out;
}

} // namespace
