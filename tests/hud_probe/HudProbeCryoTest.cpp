// hud_probe --economy over the cryo scenario: the stored pets rarer first,
// the sale of the centred one through its confirmation.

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

#ifndef VEX_HUD_PROBE_SCENARIOS
// The build can supply the scenario folder; this fallback keeps the file compiling when it does
// not.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// Runs one scenario with a script and returns output and errors joined, output first, so a single
// string serves both the searches and the failure messages. The script's folder is local and lives
// until the run is over.
int cryoProbeRun(const std::string& scenario, const std::string& script, std::string& out) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << script;
    const std::vector<std::string> arguments = {
        "--art",          vex::test::artFixture("bundled").string(),
        "--economy",      std::string(VEX_HUD_PROBE_SCENARIOS) + "/" + scenario,
        "--script",       path.string(),
        "--print-player", "--print-dialogs",
        "--print-jobs",   "--print-cryo"};
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str() + errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// Compares the start of each line; a line shorter than the wanted start is simply unequal, so no
// length check is needed.
std::vector<std::string> cryoProbeLines(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.compare(0, start.size(), start) == 0)
            lines.push_back(line);
    return lines;
}

// The steps depend on each other: frame 1 opens the list, frame 2 asks to sell the centred pet,
// and frame 3 confirms in the dialog that frame 2 raised.
TEST(HudProbeCryo, TheCentredPetIsSoldAndTheListRebuiltWithoutIt) {
    std::string out;
    ASSERT_EQ(cryoProbeRun("cryo.json",
                           "1 open manageCryoPetsDialog [{\"$tile\": \"cryo\"}]\n2 tap SellDialogButtonMC\n"
                           "3 tap SellPetDialogButtonMC\n",
                           out),
              0)
        << out;
    // Pets 2 (species 301, rare), 1 (202, uncommon) and 0 (21, common) are stored; 3 lives in the habitat.
    EXPECT_NE(out.find("\n1 cryo pets 2,1,0 selected 2 slot 2 level \"\" clip hidden\n"), std::string::npos) << out;
    // The list stays open beneath the question, with the backdrop between them.
    EXPECT_NE(out.find("frame 2 layer ManageCryoPetsDialog backdrop ConfirmationDialogSellPet* "), std::string::npos)
        << out;
    // The leading newline ties the match to the start of a line, so a longer frame number ending
    // in 3 cannot match.
    EXPECT_NE(out.find("\n3 pet 2 gone\n"), std::string::npos) << out;
    EXPECT_EQ(cryoProbeLines(out, "3 player currency 1450 ").size(), 1u) << "the rare pet's 450\n" << out;
    // The selection moves to the first pet left, 1, and the others keep their order.
    EXPECT_NE(out.find("\n3 cryo pets 1,0 selected 1 slot 1 "), std::string::npos) << out;
}

} // namespace
