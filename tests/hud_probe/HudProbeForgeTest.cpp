// hud_probe --economy with a scenario player's recipes: the cosmic forge's
// dialog opened, crafted and accepted by a script, traced frame by frame.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "engine/app/LocalizationManager.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Leaves the whole argument list to the caller, since one test runs a script with a trace and the
// other only loads a scenario.
int forgeProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// The lines of `out` that start with `start`.
std::vector<std::string> forgeProbeLines(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        // With position 0, rfind tests only the start of the line, so the text further along
        // cannot match.
        if (line.rfind(start, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// The stream closes when the function returns, so the file is complete before the probe reads it.
// Writing to the same path again replaces the old text, which the loop over bad scenarios relies
// on.
void forgeProbeWrite(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
}

// The player starts with 50 dust and the recipe costs 5, so 45 must be left once the question is
// accepted in frame 10. The cost is checked in the forge and again in the question, so the two
// must agree.
TEST(HudProbeForge, AScriptedCraftOfAFreeRecipePaysItsDustAndClosesTheForge) {
    vex::test::TempDir folder;
    const auto scenario = folder.path() / "forge.json";
    const auto script = folder.path() / "script.txt";
    forgeProbeWrite(scenario, R"({"player": {"level": 5, "dust": 50, "recipes": [1]},
                                  "buildings": [{"name": "forge", "tile": 313}]})");
    // The shared press lock wants the answer 210 ms after the craft tap: frame 10.
    forgeProbeWrite(script, "1 open craftTalismansDialog\n2 tap craftButton\n10 tap OkButtonMC\n");
    std::string out;
    std::string err;
    ASSERT_EQ(forgeProbeRun({"--art", vex::test::artFixture("bundled").string(), "--economy", scenario.string(),
                             "--clock", "0", "--print-player", "--print-dialogs", "--trace-art", "--frames", "10",
                             "--script", script.string()},
                            out, err),
              0)
        << err;
    // Each literal becomes a std::string so that a newline can be added to it; the newline ties
    // the match to the end of the output line.
    for (const std::string line : {"1 text CraftTalismansDialog.info$recipeDustCost \"5\"",
                                   "1 text CraftTalismansDialog.info$timeToCraft \"30m 00s\"",
                                   "2 text ConfirmationDialogSetTalisman.info$talismanDustCost \"5\""})
        EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
    // Frame 2 asks with the common title.
    const auto titles = forgeProbeLines(out, "2 text ConfirmationDialogSetTalisman.info$infoTitle ");
    // Requires exactly one title line for the frame, which also makes front() valid in the next
    // check.
    ASSERT_EQ(titles.size(), 1u) << out;
    EXPECT_EQ(titles.front(), "2 text ConfirmationDialogSetTalisman.info$infoTitle \"Craft Talisman\"");
    const auto players = forgeProbeLines(out, "10 player currency ");
    ASSERT_EQ(players.size(), 1u) << out;
    // The spaces on both sides make this the whole number, so 450 or 145 would not pass for 45.
    EXPECT_NE(players.front().find(" dust 45 "), std::string::npos) << players.front();
    // The dialogs queued after each frame that changed them: the question in frame 2, none after the answer.
    const auto frame2 = out.find("frame 2 layer ");
    const auto frame10 = out.find("frame 10 layer ");
    ASSERT_NE(frame2, std::string::npos) << out;
    // The search begins at frame 2's layer line, so a dialog line printed earlier cannot satisfy
    // it.
    EXPECT_NE(out.find("dialog ConfirmationDialogSetTalisman flags 2\n", frame2), std::string::npos) << out;
    if (frame10 != std::string::npos)
        EXPECT_EQ(out.find("dialog CraftTalismansDialog", frame10), std::string::npos) << out;
    EXPECT_NE(out.find("10 statistic recipe_crafted {\"rarityId\":1,\"recipeId\":1}\n"), std::string::npos) << out;
}

// Three lists must each be refused with status 1: a recipe id the content lacks, a negative
// talisman id, and a string where a list belongs. The scenario is otherwise a player and no
// buildings, so the list is the part that differs between the runs.
TEST(HudProbeForge, AScenarioNamesOnlyRecipesTheContentHas) {
    vex::test::TempDir folder;
    const auto scenario = folder.path() / "forge.json";
    // The literals are converted to a temporary std::string for each pass; the reference keeps it
    // alive through the loop body, and the concatenation below needs it to be a string.
    for (const std::string& list : {R"("recipes": [99])", R"("talismans": [-1])", R"("recipes": "1")"}) {
        forgeProbeWrite(scenario, R"({"player": {)" + list + R"(}, "buildings": []})");
        std::string out;
        std::string err;
        // A non-fatal check, so one accepted list does not keep the others from being tried.
        EXPECT_EQ(forgeProbeRun({"--art", vex::test::artFixture("bundled").string(), "--economy", scenario.string(),
                                 "--print-player"},
                                out, err),
                  1)
            << list << "\n" << out;
    }
}

} // namespace
