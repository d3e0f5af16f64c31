// hud_probe --economy over the fusion scenario, the dialog laid out by the
// test library: the two questions, the feeder's rise and the booked fusion job.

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
// Stands in when the build gives no folder, so that the scenario path in fusionProbeRun still
// compiles.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// Appends the error stream to the output, so a single string serves both for searching and for the
// failure message. The run of 40 frames leaves room after the last check, which is in frame 32.
int fusionProbeRun(const std::string& scenario, const std::string& script, std::string& out) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << script;
    const std::vector<std::string> arguments = {
        "--art",          vex::test::artFixture("bundled").string(),
        "--art",          vex::test::artFixture("hud_test").string(),
        "--economy",      std::string(VEX_HUD_PROBE_SCENARIOS) + "/" + scenario,
        "--script",       path.string(),
        "--print-player", "--print-dialogs",
        "--print-jobs",   "--print-fusion", "--frames", "40"};
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str() + errStream.str();
    art::ArtLibrary::reset();
    return status;
}

std::vector<std::string> fusionProbeLines(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.compare(0, start.size(), start) == 0)
            lines.push_back(line);
    return lines;
}

// The first question is asked in frame 2 and the answers fall in frames 3 and 4. The feeder's rise
// is followed from frame 10, and the job must exist in frame 32, when the dialog has gone.
TEST(HudProbeFusion, TheFeederRisesAfterBothQuestionsAndTheFusionIsBooked) {
    std::string out;
    ASSERT_EQ(fusionProbeRun("fusion.json",
                             "1 open fuseTogetherDialog [{\"$tile\": \"fusion\"}]\n"
                             "2 tap FusePetsTogetherDialogButtonMC\n3 tap OkButtonMC\n4 tap OkButtonMC\n",
                             out),
              0)
        << out;
    // The newline in front anchors the match to the start of a line; without it, the text for
    // frame 1 could also be found inside the lines of frames 11 or 31.
    EXPECT_NE(out.find("\n1 fusion base 0 feeder 1 stats 63 74 60 plus 5 6 4 time \"05m 00s\" feeder-y 400\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("frame 2 layer FusePetsTogetherDialog backdrop ConfirmationDialogFusePets* "),
              std::string::npos)
        << out;
    // The middle texts run from the end of one line into the next, which ties each height to its
    // frame. The steps from 400 are 10, 9.8 and 9.604, each 0.98 of the one before, so the rise
    // slows down.
    for (const char* line : {"\n10 fusion base 0 feeder 1 ", "feeder-y 390\n11 fusion ", "feeder-y 380.2\n12 fusion ",
                             "feeder-y 370.596\n13 fusion ", "\n31 fusion base 0 feeder 1 "})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    const auto jobs = fusionProbeLines(out, "32 job ");
    bool fusing = false;
    // The first search must come first: a line that contains that text is longer than six
    // characters, so size() - 6 cannot wrap below zero. The 300 at the end equals the five minutes
    // the dialog showed, 5 * 60 seconds.
    for (const auto& job : jobs)
        fusing = fusing || (job.find(" 7 0 running ") != std::string::npos &&
                            job.compare(job.size() - 6, 6, " 300 0") == 0);
    EXPECT_TRUE(fusing) << out;
    // The dash stands for an empty layer, so the dialog is gone in the same frame in which the job
    // is listed.
    EXPECT_NE(out.find("frame 32 layer - "), std::string::npos) << out;
}

} // namespace
