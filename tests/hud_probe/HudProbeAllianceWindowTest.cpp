// The alliance window as hud_probe drives it: the proposed list asked for at
// the start, a search typed with a blank in it and sent as typed, the rows of
// its reply laid 12 apart, a member's window without the join and founding
// tabs, and a window opened for another alliance.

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

// Every test case in a loop goes through here as well, so the two runs of the member's window each
// start after a reset of the art library.
int allianceWindowProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// The name is a parameter so that one folder can hold both the script and the alliance reply.
std::string allianceWindowProbeFile(const vex::test::TempDir& folder, const char* name, const std::string& text) {
    const auto path = folder.path() / name;
    std::ofstream(path) << text;
    return path.string();
}

// The list ends with --script and its path. Any further flag has to be added with its value as a
// pair, either before or after these two, without coming between them.
std::vector<std::string> allianceWindowProbeArguments(const vex::test::TempDir& folder, const std::string& script) {
    std::vector<std::string> arguments = {
        "--art", vex::test::artFixture("bundled").string(), "--player-data",
        (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--print-sends", "--trace-list",
        "--tree", "--geometry", "--script"};
    arguments.push_back(allianceWindowProbeFile(folder, "script.txt", script));
    return arguments;
}

std::vector<std::string> allianceWindowProbeLines(const std::string& out, const std::string& word) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.find(word) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// The tree line of the last element whose path ends with the name.
std::string allianceWindowProbeTreeLine(const std::string& out, const std::string& name) {
    // Later lines replace earlier ones, so an element printed more than once is judged by its last
    // state. The blank added to the name rejects names that merely begin with it. With no match
    // the result is empty, and a search in it finds nothing.
    std::string found;
    for (const std::string& line : allianceWindowProbeLines(out, name + " "))
        found = line;
    return found;
}

TEST(HudProbeAllianceWindow, ASearchTypedWithABlankGoesOutAsTypedAndItsRowsLieTwelveApart) {
    vex::test::TempDir folder;
    // The same search is made twice: the empty reply at 11 gives the window a state without
    // results, and the reply at 21 has to replace it with two rows.
    const std::string script = "1 open allianceDialog [-1]\n2 tap searchTab\n3 type alliance$name Wol ves\n"
                               "10 tap searchButton\n11 reply getAlliances [null, []]\n20 tap searchButton\n"
                               "21 reply getAlliances [null, [{\"id\": 61, \"name\": \"Wolves\", \"member_count\": 12},"
                               " {\"id\": 62, \"name\": \"Wolverines\", \"member_count\": 3}]]\n";
    std::string out;
    std::string err;
    ASSERT_EQ(allianceWindowProbeRun(allianceWindowProbeArguments(folder, script), out, err), 0) << err;
    // The first send comes from opening the window, before any tab is tapped, and asks for 30; the
    // searches ask for 50. The blank in "Wol ves" has to survive both the typing and the sending.
    EXPECT_EQ(allianceWindowProbeLines(out, " send getAlliances "),
              (std::vector<std::string>{"1 send getAlliances [\"join\",30]",
                                        "10 send getAlliances [\"search~Wol ves\",50]",
                                        "20 send getAlliances [\"search~Wol ves\",50]"}));
    // Each entry is id:y:height. The first row ends at 80, so with the gap of 12 the second begins
    // at 92.
    EXPECT_EQ(allianceWindowProbeLines(out, "21 rows "), std::vector<std::string>{"21 rows 61:0:80,62:92:80"}) << out;
    EXPECT_TRUE(allianceWindowProbeLines(out, " tap: ").empty()) << out;
    // Looks at the last state printed: the notice must be hidden once rows have come, even though
    // the earlier reply was empty.
    const std::string none = allianceWindowProbeTreeLine(out, "noResults");
    ASSERT_FALSE(none.empty()) << out;
    EXPECT_NE(none.find("hidden"), std::string::npos) << none;
}

TEST(HudProbeAllianceWindow, AMembersWindowShowsHisAllianceAndAWindowForAnotherAsksForIt) {
    vex::test::TempDir folder;
    const std::string alliance = allianceWindowProbeFile(
        folder, "alliance.json",
        R"({"success": true, "alliance_id": 57, "alliance_rank": 0, "alliance_data": {"id": 57, "name": "Wolves",)"
        R"( "member_count": 1, "members": [{"player_id": 900001, "alliance_id": 57, "alliance_rank": 0}]}})");
    // The player belongs to alliance 57 in both runs. Opening with -1 shows that one, and opening
    // with 58 has to ask for the other and wait for the reply at frame 3.
    for (const bool other : {false, true}) {
        SCOPED_TRACE(other);
        auto arguments = allianceWindowProbeArguments(
            folder, other ? "1 open allianceDialog [58]\n3 reply getAlliance [null, {\"id\": 58, \"name\": \"Bears\"}]\n"
                          : "1 open allianceDialog [-1]\n");
        // Put in front as a flag with its value, which leaves the script flag and its path
        // together at the end.
        arguments.insert(arguments.begin(), {"--player-alliance", alliance});
        std::string out;
        std::string err;
        ASSERT_EQ(allianceWindowProbeRun(arguments, out, err), 0) << err;
        // The blank after the word matters: " send getAlliance " does not match getAlliances, so
        // the list request and the request for a single alliance are told apart.
        EXPECT_TRUE(allianceWindowProbeLines(out, " send getAlliances ").empty()) << out;
        if (other)
            EXPECT_EQ(allianceWindowProbeLines(out, " send getAlliance ").front(), "1 send getAlliance [58,true]");
        // Both names come from data given to the probe, Wolves from the player's own alliance and
        // Bears from the scripted reply, so a mix-up of the two shows here.
        const std::string name = allianceWindowProbeTreeLine(out, "my.alliance$name");
        EXPECT_NE(name.find(other ? "= \"Bears\"" : "= \"Wolves\""), std::string::npos) << out;
        // The two tabs stay hidden even when the window shows an alliance the player is not in;
        // his own membership decides it.
        for (const char* tab : {"joinTab", "createTab"}) {
            const std::string line = allianceWindowProbeTreeLine(out, tab);
            EXPECT_NE(line.find("hidden"), std::string::npos) << tab << ": " << line;
        }
    }
}

} // namespace
