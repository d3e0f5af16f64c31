// The probe's trace of a dragable pet list on the stored player of the load
// fixture (party 0 holds pets 3 and 7): the refreshes, a pet pulled out to
// the left and dropped, and a refresh after a party change.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Returns the output as lines and passes the status out by reference, because gtest's ASSERT
// macros work only in functions that return void; the tests assert the status themselves. The
// bound list gives the pets in the order 3, 7, 1, 2 and the list is bound to party 0.
std::vector<std::string> dragProbeRun(const std::string& script, std::string& err, int& status) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << script;
    const std::vector<std::string> arguments = {
        "--art",         vex::test::artFixture("bundled").string(),
        "--art",         vex::test::artFixture("hud_test").string(),
        "--player-data", (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(),
        "--input",       "--symbol",
        "PetDragTestMC", "--bind",
        R"(petList=[{"$pet": 3}, {"$pet": 7}, {"$pet": 1}, {"$pet": 2}])",
        "--bind",        "petPartyId=0",
        "--trace-list",  "--script",
        path.string()};
    std::ostringstream outStream;
    std::ostringstream errStream;
    status = hudprobe::run(arguments, outStream, errStream);
    err = errStream.str();
    art::ArtLibrary::reset();
    std::vector<std::string> lines;
    std::istringstream stream(outStream.str());
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

bool dragProbeHas(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Joins the trace again so that a failed check can print all of it.
std::string dragProbeJoined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// The pointer goes down at x 150 and moves left by 6 in each of frames 3, 4 and 5, then is
// released at x 100. After that the party is changed in frame 8 and the list is refreshed in frame
// 9.
TEST(HudProbeDrag, APetPulledOutOfTheListIsDroppedAndARefreshShowsTheNewParty) {
    std::string err;
    int status = -1;
    const auto lines = dragProbeRun("2 down 150 60\n3 move 144 60\n4 move 138 60\n5 move 132 60\n6 up 100 60\n"
                                    "8 party-slot 0 2 -1\n9 refresh\n",
                                    err, status);
    ASSERT_EQ(status, 0) << err;
    const std::string all = dragProbeJoined(lines);
    // Each entry is a pet and its offset in the list. Pets 3 and 7 are left out because they are
    // in party 0, so 1 and 2 stand at 0 and 140.
    EXPECT_TRUE(dragProbeHas(lines, "0 shown 1@0,2@140")) << all;
    // One floating image, at the pointer of the move that started the side drag.
    std::vector<std::string> floating;
    for (const auto& line : lines)
        if (line.find(" floating ") != std::string::npos && line.find("gone") == std::string::npos)
            floating.push_back(line);
    // Comparing the whole vector also proves that no second image was reported. The image appears
    // on the third move, 18 left of the press, and sits 64 left of and above the pointer: 132 - 64
    // = 68 and 60 - 64 = -4.
    EXPECT_EQ(floating, std::vector<std::string>{"5 floating 68 -4"}) << all;
    EXPECT_TRUE(dragProbeHas(lines, "6 drop 100 60 pet 1")) << all;
    EXPECT_TRUE(dragProbeHas(lines, "6 floating gone")) << all;
    const auto drop = std::find(lines.begin(), lines.end(), "6 drop 100 60 pet 1");
    const auto gone = std::find(lines.begin(), lines.end(), "6 floating gone");
    // Both lines belong to frame 6, so the frame number cannot order them; their positions in the
    // trace show that the drop is reported before the image goes.
    EXPECT_LT(drop, gone) << all;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find(" drop ") != std::string::npos; }),
              1)
        << all;
    // Pet 7 is back in the list after the party change, ahead of 1 and 2 as in the bound order,
    // and each later pet moves on by 140. Pet 3 stays out.
    EXPECT_TRUE(dragProbeHas(lines, "9 shown 7@0,1@140,2@280")) << all;
}

// No refresh step is scripted, so the new "shown" lines come from the filter steps alone. The
// first filters leave only pet 1 and the second leave nothing, which the trace writes as "-" for
// both the pets and the target.
TEST(HudProbeDrag, FiltersOnADragableListRefreshIt) {
    std::string err;
    int status = -1;
    const auto lines = dragProbeRun("1 filters 18 0\n2 filters 1 0\n", err, status);
    ASSERT_EQ(status, 0) << err;
    const std::string all = dragProbeJoined(lines);
    EXPECT_TRUE(dragProbeHas(lines, "1 shown 1@0")) << all;
    EXPECT_TRUE(dragProbeHas(lines, "2 shown -")) << all;
    EXPECT_TRUE(dragProbeHas(lines, "2 target -")) << all;
}

} // namespace
