// hud_probe --economy over the crystallizer scenario: the crystallizer's
// trace while a stored crystal enhances the strongest pet, and while that
// pet is turned into a crystal after both questions.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifndef VEX_HUD_PROBE_SCENARIOS
// This fallback applies when the build passes no scenario folder; without it the path expression
// in crystallizerProbeRun would not compile.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// Runs the probe inside the test process: the script goes to a temporary file, the run lasts five
// frames, and both streams come back as strings. The status is returned and not checked here, so
// each test can print err beside its own failure. The defaults serve the two crystallizer tests;
// the pet card test replaces both the scenario and the printing flag.
int crystallizerProbeRun(const std::string& script, std::string& out, std::string& err,
                         const std::string& scenario = "crystallizer.json",
                         const std::string& printing = "--print-crystallizer") {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the probe opens it.
    std::ofstream(path) << script;
    const std::vector<std::string> arguments = {
        "--art",    vex::test::artFixture("bundled").string(),
        "--economy", std::string(VEX_HUD_PROBE_SCENARIOS) + "/" + scenario,
        "--script", path.string(),
        "--frames", "5",
        printing, "--print-player", "--print-dialogs"};
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    // The reset is a static call, so the library is shared by the whole process; it runs after
    // each probe so that the next test does not start with this run's art.
    art::ArtLibrary::reset();
    return status;
}

std::vector<std::string> crystallizerProbeLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// Compares whole lines, so "4 pet 0 gone" is not met by a line with anything before or after it.
// Use crystallizerHasStart when the tail may vary.
bool crystallizerHas(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// compare clamps the length to the line's own size, so a line shorter than start counts as
// different and does not throw.
bool crystallizerHasStart(const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&start](const std::string& line) { return line.compare(0, start.size(), start) == 0; });
}

// The frame's layer line names the dialog (the active one with a star).
bool crystallizerLayerHas(const std::vector<std::string>& lines, int frame, const std::string& wanted) {
    // The spaces around the number keep frames apart: "frame 2 layer " does not match a line for
    // frame 20.
    const std::string start = "frame " + std::to_string(frame) + " layer ";
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(start, 0) == 0 && line.find(wanted) != std::string::npos;
    });
}

// The leading number is the frame in which the step runs. The string ends with a newline so that a
// test can append its own steps from frame 2 on.
constexpr const char* kCrystallizerOpen = "1 open crystalizePetDialog [{\"$tile\": \"crystallizer\"}, null]\n";

// Opens the crystallizer in frame 1, asks for the enhancement in frame 2 and accepts in frame 3.
// The numbers checked for frame 1 are the baseline against which frame 3 is read.
TEST(HudProbeCrystallizer, AStoredWildCrystalEnhancesTheStrongestPet) {
    std::string out;
    std::string err;
    ASSERT_EQ(crystallizerProbeRun(std::string(kCrystallizerOpen) + "2 tap EnhanceBeastButtonMC\n3 tap OkButtonMC\n",
                                   out, err),
              0)
        << err;
    const auto lines = crystallizerProbeLines(out);
    // The storage's size is the building's: the count of slots after the slash.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        // The prefix stops right after "1/", which leaves the slot count open; the part after the
        // count is then searched for separately in the same line.
        return line.rfind("1 crystallizer pet 0 level 5 attack 54 defense 63 speed 18 health 60 crystal 3 3 time "
                          "\"01h 57m 00s\" stored \"1/",
                          0) == 0 &&
               line.find("\" enhance shown on power \"175\" \"(+38)\" warning hidden") != std::string::npos;
    })) << out;
    // The question must already be the active dialog in the frame of the tap, because the script
    // answers it in the very next frame.
    EXPECT_TRUE(crystallizerLayerHas(lines, 2, "ConfirmationDialogSimple*")) << out;
    EXPECT_TRUE(crystallizerLayerHas(lines, 3, "NewPetStatsDialog*")) << out;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                // Against frame 1, attack goes from 54 to 62 (+8) and defense from
                                // 63 to 70 (+7).
                                return line.rfind("3 pet 0 ", 0) == 0 &&
                                       line.find(" attack 62 defense 70 ") != std::string::npos;
                            }))
        << out;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        // The one stored crystal is used up, so the count falls from 1 to 0 and the enhance part
        // is hidden in the same frame.
        return line.rfind("3 crystallizer ", 0) == 0 && line.find(" stored \"0/") != std::string::npos &&
               line.find(" enhance hidden ") != std::string::npos;
    })) << out;
}

// The strongest pet brings up its own question first and the general one second, so the script
// needs two taps on OK, in frames 3 and 4. The pet is gone only after the second.
TEST(HudProbeCrystallizer, TheStrongestPetIsCrystallisedAfterBothQuestions) {
    std::string out;
    std::string err;
    ASSERT_EQ(crystallizerProbeRun(std::string(kCrystallizerOpen) +
                                       "2 tap CrystalizeBeastButtonMC\n3 tap OkButtonMC\n4 tap OkButtonMC\n",
                                   out, err),
              0)
        << err;
    const auto lines = crystallizerProbeLines(out);
    EXPECT_TRUE(crystallizerLayerHas(lines, 2, "ConfirmationDialogCrystalPetTheBest*")) << out;
    // The star directly after the name matters: without it this text would also match the first
    // question, ConfirmationDialogCrystalPetTheBest, still standing there.
    EXPECT_TRUE(crystallizerLayerHas(lines, 3, "ConfirmationDialogCrystalPet*")) << out;
    EXPECT_TRUE(crystallizerHas(lines, "4 statistic crystalize_pet {\"level\":5,\"monster\":21}")) << out;
    EXPECT_TRUE(crystallizerHas(lines, "4 pet 0 gone")) << out;
    // The crystallizer dialog is off the layer.
    const auto layer = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.rfind("frame 4 layer", 0) == 0; });
    // This must stop the test when no such line exists, since the next check dereferences the
    // iterator and end() may not be dereferenced.
    ASSERT_NE(layer, lines.end()) << out;
    EXPECT_EQ(layer->find("CrystalizePetDialog"), std::string::npos) << out;
}

// Reaches the same result from the pet's card and not from the crystallizer. Here the first
// question is the simple confirmation, while the second question, the statistic and the pet's
// removal are the same as in the test above.
TEST(HudProbeCrystallizer, ThePetCardCrystallisesItsPetAfterBothQuestions) {
    std::string out;
    std::string err;
    ASSERT_EQ(crystallizerProbeRun("1 open petInfoDialog [1, {\"$pet\": 0}, null, 0]\n2 tap CrystalizePetInfoButtonMC\n"
                                   "3 tap OkButtonMC\n4 tap OkButtonMC\n",
                                   out, err, "pet_give.json", "--print-sounds"),
              0)
        << err;
    const auto lines = crystallizerProbeLines(out);
    // Only the start is compared, so the tap must play some sound in frame 2 but which one is left
    // open.
    EXPECT_TRUE(crystallizerHasStart(lines, "2 play #")) << out;
    EXPECT_TRUE(crystallizerLayerHas(lines, 2, "ConfirmationDialogSimple*")) << out;
    EXPECT_TRUE(crystallizerLayerHas(lines, 3, "ConfirmationDialogCrystalPet*")) << out;
    EXPECT_TRUE(crystallizerHas(lines, "4 statistic crystalize_pet {\"level\":5,\"monster\":21}")) << out;
    EXPECT_TRUE(crystallizerHas(lines, "4 pet 0 gone")) << out;
    const auto layer = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.rfind("frame 4 layer", 0) == 0; });
    ASSERT_NE(layer, lines.end()) << out;
    EXPECT_EQ(layer->find("PetInfoDialog"), std::string::npos) << out;
    // Both questions have names that begin with ConfirmationDialog, so this one search proves that
    // neither is left on the layer.
    EXPECT_EQ(layer->find("ConfirmationDialog"), std::string::npos) << out;
}

} // namespace
