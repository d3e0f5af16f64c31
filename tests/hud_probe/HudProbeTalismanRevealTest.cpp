// hud_probe --economy with a scenario player's talisman: the new-talisman
// dialog opened by a script, its equip tapped (the equip dialog takes its
// place), then the new-recipe dialog of recipe 3 with its title.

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

// The "dialog <class> flags <n>" lines printed for frame `frame`.
std::vector<std::string> revealProbeDialogs(const std::string& out, int frame) {
    std::vector<std::string> dialogs;
    std::istringstream stream(out);
    std::string line;
    // Dialog lines carry no frame number, so each belongs to the last frame line printed above it;
    // those before the first frame line count as frame 0.
    int current = 0;
    while (std::getline(stream, line)) {
        if (line.rfind("frame ", 0) == 0)
            current = std::stoi(line.substr(6));
        else if (current == frame && line.rfind("dialog ", 0) == 0)
            dialogs.push_back(line);
    }
    return dialogs;
}

// The script gives one step to each of frames 1 to 3 and the checks look at the frame of the step
// itself, so the equip dialog must have replaced the first dialog within frame 2.
TEST(HudProbeTalismanReveal, TheNewTalismanGivesWayToTheEquipDialogThenTheRecipeNamesItsRarity) {
    vex::test::TempDir folder;
    const auto scenario = folder.path() / "reveal.json";
    const auto script = folder.path() / "script.txt";
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete on disk before the probe runs.
    std::ofstream(scenario) << R"({"player": {"level": 5, "talismans": [1]}, "buildings": [], "steps": []})";
    std::ofstream(script) << "1 open talismanDialog [{\"$talisman\": 0}]\n2 tap EquipButtonMC\n"
                             "3 open talismanRecipeDialog [{\"$recipe\": 3}]\n";
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status =
        hudprobe::run({"--art", vex::test::artFixture("bundled").string(), "--economy", scenario.string(),
                       "--print-dialogs", "--trace-art", "--frames", "4", "--script", script.string()},
                      outStream, errStream);
    // The art library is shared by the whole process. It is reset ahead of the ASSERT, because a
    // failing ASSERT returns at once and would leave this art to the next test.
    art::ArtLibrary::reset();
    const std::string out = outStream.str();
    ASSERT_EQ(status, 0) << errStream.str() << out;
    const auto has = [](const std::vector<std::string>& lines, const std::string& start) {
        for (const auto& line : lines)
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(has(revealProbeDialogs(out, 1), "dialog TalismanDialog flags 258")) << out;
    const auto second = revealProbeDialogs(out, 2);
    EXPECT_TRUE(has(second, "dialog TalismanEquipDialog")) << out;
    // The prefix match keeps the two classes apart: "dialog TalismanEquipDialog" does not start
    // with "dialog TalismanDialog".
    EXPECT_FALSE(has(second, "dialog TalismanDialog")) << out;
    EXPECT_TRUE(has(revealProbeDialogs(out, 3), "dialog TalismanRecipeDialog flags 262")) << out;
    EXPECT_NE(out.find("3 text TalismanRecipeDialog.title \"New Rare Recipe!\"\n"), std::string::npos) << out;
}

} // namespace
