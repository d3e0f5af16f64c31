// hud_probe --economy over the breeding scenario: the breeding dialog's trace
// and the job it starts, and a new egg's sale with its statistics and credit.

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
// Stands in when the build names no scenario folder, so that the file still compiles;
// breeding.json is looked up under this value.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// Runs one script over the breeding scenario. The caller picks the print options and the number of
// frames, which must reach past the script's last step: a tap at frame 20 is run with 21 frames.
int breedingProbeRun(const std::string& script, const std::vector<std::string>& printing, int frames,
                     std::string& out, std::string& err) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    {
        // Closed by the end of the inner block, so the probe finds the complete script.
        std::ofstream file(path);
        file << script;
    }
    std::vector<std::string> arguments = {"--art",      vex::test::artFixture("bundled").string(),
                                          "--economy",  std::string(VEX_HUD_PROBE_SCENARIOS) + "/breeding.json",
                                          "--script",   path.string(),
                                          "--frames",   std::to_string(frames)};
    // The print options are appended behind the fixed arguments; an empty list, as in the refusal
    // case, adds none.
    arguments.insert(arguments.end(), printing.begin(), printing.end());
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    // Drops the shared art after the output has been copied, so the next run in this process loads
    // its own.
    art::ArtLibrary::reset();
    return status;
}

std::vector<std::string> breedingProbeLines(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        if (line.compare(0, start.size(), start) == 0)
            lines.push_back(line);
    }
    return lines;
}

TEST(HudProbeBreeding, TheDialogShowsThePairAndItsStartSchedulesTheJobAndCloses) {
    std::string out;
    std::string err;
    // The dialog's argument names a building of the scenario by the word "breeder". The tap waits
    // until frame 3, which leaves frame 1 for the trace of the open dialog.
    ASSERT_EQ(breedingProbeRun("1 open startBreedingDialog [{\"$tile\": \"breeder\"}]\n3 tap BreedButtonMC\n",
                               {"--print-breeding", "--print-jobs", "--print-dialogs"}, 4, out, err),
              0)
        << err;
    const auto breeding = breedingProbeLines(out, "1 breeding ");
    ASSERT_EQ(breeding.size(), 1u) << out;
    // Pet 2 is the uncommon; equal rarities go by species id, the higher first, so the right list opens on pet 1.
    EXPECT_EQ(breeding[0].rfind("1 breeding left 2 right 1 ready 1 start on time \"01h 30m 00s\" elements ", 0), 0u)
        << breeding[0];
    EXPECT_NE(breeding[0].find(":0x44CA6F"), std::string::npos) << breeding[0];
    EXPECT_NE(breeding[0].find(":0x1E72B3"), std::string::npos) << breeding[0];
    const auto jobs = breedingProbeLines(out, "3 job ");
    // The jobs of frame 3 are searched for one match instead of being compared as a list, so other
    // jobs in the scenario do not matter.
    bool started = false;
    // The job has to be running and end in " 5400 0": the 01h 30m 00s shown by the dialog are 3600
    // + 1800 = 5400 seconds. The size test keeps the subtraction of 7 from wrapping on a short
    // line.
    for (const std::string& job : jobs)
        started = started || (job.find(" 1 0 running ") != std::string::npos && job.size() > 9 &&
                              job.compare(job.size() - 7, 7, " 5400 0") == 0);
    EXPECT_TRUE(started) << out;
    EXPECT_NE(out.find("frame 3 layer - "), std::string::npos) << "the dialog off the layer\n" << out;
    // The breeding trace belongs to the open dialog, so no such line at frame 3 confirms that the
    // start closed it.
    EXPECT_TRUE(breedingProbeLines(out, "3 breeding ").empty()) << out;
}

TEST(HudProbeBreeding, ASoldEggQueuesItsConfirmationAndCreditsTheShownPrice) {
    std::string out;
    std::string err;
    // The second tap waits out the buttons' shared press lock.
    ASSERT_EQ(breedingProbeRun("1 open newEggDialog [{\"$egg\": 202}, \"building interaction\", null, null]\n"
                               "2 tap SellEggDialogButtonMC\n20 tap SellEggDialogButtonMC\n",
                               {"--print-player", "--print-dialogs"}, 21, out, err),
              0)
        << err;
    // After the first tap the confirmation is the active dialog. The script therefore uses the
    // same button name twice: at frame 2 it opens the confirmation, at frame 20 it presses the one
    // inside it.
    EXPECT_NE(out.find("frame 2 layer ConfirmationDialogSellEgg* "), std::string::npos) << out;
    // The source is the second argument of the open step, carried unchanged through the
    // confirmation into the statistic.
    EXPECT_NE(out.find("20 statistic new_egg {\"funnel\":\"sell\",\"monster\":202,\"source\":\"building interaction\"}"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("20 player currency 1200 "), std::string::npos) << out;
    // An unknown kind is refused by name.
    ASSERT_NE(breedingProbeRun("1 open newEggDialog [{\"$egg\": 99999}, \"s\", null, null]\n", {}, 2, out, err), 0);
    // The message has to repeat the id, so a mistyped number in a script can be found from the
    // error alone.
    EXPECT_NE(err.find("$egg: no creature 99999"), std::string::npos) << err;
}

} // namespace
