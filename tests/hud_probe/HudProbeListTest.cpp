// The probe's trace of the centre-select pet lists on the stored player of the
// load fixture: the builds, the centre, the slide-out rebuild frame by frame.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the probe on a pet list with the stored player and checks the trace it prints, one event
// per line led by its frame number. This helper supplies the arguments common to the tests, adds
// the caller's own, and hands back the exit status with both output texts replaced, so a test can
// use the same strings for several runs. It resets the shared art library before returning.
// Scripts are written to a temporary folder that the calling test keeps alive during the run.
int hudProbeListRun(const std::vector<std::string>& extra, std::string& out, std::string& err) {
    const std::string reply = (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
    std::vector<std::string> arguments = {"--art",         vex::test::artFixture("bundled").string(),
                                          "--art",         vex::test::artFixture("hud_test").string(),
                                          "--player-data", reply,
                                          "--symbol",      "PetListTestMC",
                                          "--trace-list"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// Splits the trace into lines without their line ends, so a test can compare whole lines exactly.
std::vector<std::string> hudProbeListLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// The file name is fixed, so a second script in the same folder replaces the first.
std::string hudProbeListScript(const vex::test::TempDir& folder, const std::string& text) {
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << text;
    return path.string();
}

// The ids are in no sorted order, so the trace line "built 3,7,1,2" shows that the list keeps the
// order it was bound in.
const char* const kFourPets = R"(petList=[{"$pet": 3}, {"$pet": 7}, {"$pet": 1}, {"$pet": 2}])";

// Three separate runs: the plain list centres its first pet, a bound lastBredPet takes the centre
// over, and a filter scripted for frame 1 rebuilds the list with only 3 and 1.
TEST(HudProbeLists, TheSetUpBuildsTheListAndTheLastBredPetBecomesTheCentre) {
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeListRun({"--bind", kFourPets}, out, err), 0) << err;
    auto lines = hudProbeListLines(out);
    ASSERT_GE(lines.size(), 2u) << out;
    EXPECT_EQ(lines[0], "0 built 3,7,1,2") << out;
    EXPECT_EQ(lines[1], "0 centre 3") << out;

    ASSERT_EQ(hudProbeListRun({"--bind", kFourPets, "--bind", R"(lastBredPet={"$pet": 1})"}, out, err), 0) << err;
    // More than one centre may be traced in frame 0, so the loop keeps the last one, which is
    // where the set-up ends.
    std::string lastCentre;
    for (const auto& line : hudProbeListLines(out))
        if (line.rfind("0 centre ", 0) == 0)
            lastCentre = line;
    EXPECT_EQ(lastCentre, "0 centre 1") << out;

    vex::test::TempDir folder;
    ASSERT_EQ(hudProbeListRun({"--bind", kFourPets, "--script", hudProbeListScript(folder, "1 filters 18 0\n")},
                              out, err),
              0)
        << err;
    lines = hudProbeListLines(out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "1 built 3,1"), lines.end()) << out;
}

TEST(HudProbeLists, TheSlideOutRebuildFrameByFrame) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    // The update comes at frame 2, and 26 frames are enough to take in the last event expected, at
    // frame 25.
    ASSERT_EQ(hudProbeListRun({"--bind", R"(petList=[{"$pet": 3}, {"$pet": 7}, {"$pet": 1}])", "--frames", "26",
                               "--script", hudProbeListScript(folder, "2 update-list\n")},
                              out, err),
              0)
        << err;
    std::vector<std::string> framed;
    // Drops the set-up lines of frame 0. The match must be at the very start of the line, so "10
    // entries" is kept.
    for (const auto& line : hudProbeListLines(out))
        if (line.rfind("0 ", 0) != 0)
            framed.push_back(line);
    // From frame 3 the three entries slide out together, each step about twice the one before (43,
    // then 97, then 197). At frame 13 the list is rebuilt and centred, and the entries start again
    // at -100, reaching 0 at frame 18. Frames in which nothing is traced, such as 14, have no
    // line.
    const std::vector<std::string> expected = {
        "3 entries 43 43 43",          "4 entries 140 140 140",       "5 entries 337 337 337",
        "6 entries 730 730 730",       "7 entries 1513 1513 1513",    "8 entries 3075 3075 3075",
        "9 entries 6194 6194 6194",    "10 entries 12426 12426 12426", "11 entries 24882 24882 24882",
        "12 entries 49786 49786 49786", "13 built 3,7,1",              "13 centre 3",
        "13 finishScroll",             "13 entries -100 -100 -100",   "15 entries -56 -56 -56",
        "16 entries -17 -17 -17",      "17 entries -3 -3 -3",         "18 entries 0 0 0",
        "25 finishScroll"};
    EXPECT_EQ(framed, expected) << out;
}

// Each case checks the message as well as the status 1, so a run refused for some other reason
// doesn't pass. The script gives filters one number where it wants two.
TEST(HudProbeLists, BadListArgumentsAreRefused) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    EXPECT_EQ(hudProbeListRun({"--protrude", "9", "55"}, out, err), 1);
    EXPECT_NE(err.find("--protrude wants"), std::string::npos) << err;
    EXPECT_EQ(hudProbeListRun({"--script", hudProbeListScript(folder, "1 filters 18\n")}, out, err), 1);
    EXPECT_NE(err.find("filters wants a frame and 2 numbers"), std::string::npos) << err;
}

} // namespace
