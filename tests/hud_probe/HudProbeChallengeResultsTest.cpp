// The challenge's alliance results as hud_probe shows them over the bundled
// art: a challenge given as a name object in the server's layout lists the
// side's scoring players with standard competition ranks, hides a zero
// reward; and a drop reaches the queued challenge team picker.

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

// Runs a script for the stored player and hands back the status unchecked, since one caller
// expects a failure. Both texts are overwritten on each call, so the same strings can serve
// several runs.
int challengeResultsProbe(const std::string& script, std::string& out, std::string& err) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << script;
    const std::vector<std::string> arguments = {
        "--art", vex::test::artFixture("bundled").string(), "--player-data",
        (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--tree", "--script",
        path.string()};
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// One player entry of the challenge state. All players belong to alliance 7, so they land on the
// same side, and only points and star gems vary between them.
std::string challengeResultsPlayer(int id, int points, int gems) {
    return "{\"playerId\": " + std::to_string(id) + ", \"allianceId\": 7, \"points\": " + std::to_string(points) +
           ", \"rewardLunar\": 40, \"rewardStarGems\": " + std::to_string(gems) + "}";
}

TEST(HudProbeChallengeResults, TheRowsShowTiedRanksAndHideAZeroReward) {
    std::string players;
    // Points and star gems of each player, best first: two ties, one zero reward at the top and
    // one player without points at the end.
    const std::vector<std::pair<int, int>> scored = {{100, 0}, {90, 3}, {90, 3}, {80, 3}, {80, 3}, {0, 3}};
    // The ids run from 11 to 16, and the comma goes before every entry but the first to keep the
    // JSON valid.
    for (size_t i = 0; i < scored.size(); ++i)
        players += (i ? ", " : "") + challengeResultsPlayer(11 + static_cast<int>(i), scored[i].first, scored[i].second);
    const std::string script = "1 open challengeResultsAllianceDialog [{\"$challengeState\": {\"winner\": 7, "
                               "\"alliances\": [7, 8], \"pool\": 5000, \"players\": [" +
                               players + "]}}]\n";
    std::string out, err;
    ASSERT_EQ(challengeResultsProbe(script, out, err), 0) << err;
    std::vector<std::string> ranks;
    std::vector<bool> gemsHidden;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Takes the text between the first pair of quotes of the current line, which it sees by
        // reference.
        const auto quoted = [&line] {
            const auto open = line.find('"');
            return line.substr(open + 1, line.find('"', open + 1) - open - 1);
        };
        // Both lists fill in the order the rows are printed, so equal positions mean the same row.
        if (line.find(".index$toString = ") != std::string::npos)
            ranks.push_back(quoted());
        else if (line.find(".challengePlayer$getRewardStargems = ") != std::string::npos)
            gemsHidden.push_back(line.size() > 7 && line.compare(line.size() - 7, 7, " hidden") == 0);
    }
    // The two players at 90 share rank 2, and those at 80 have three players above them, hence 4
    // and no 3. Five entries for six players also show that the one with 0 points is not listed.
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "2", "4", "4"})) << out;
    // Just the first row, with 0 star gems, hides its reward; the four rows with 3 show it.
    EXPECT_EQ(gemsHidden, (std::vector<bool>{true, false, false, false, false})) << out;
}

// The same drop is tried twice, and the open picker is what makes the difference between refusal
// and success.
TEST(HudProbeChallengeResults, ADropReachesTheQueuedTeamPicker) {
    std::string out, err;
    // Without the picker (or a party editor) the drop has nowhere to go.
    EXPECT_NE(challengeResultsProbe("1 drop 21 10 10\n", out, err), 0);
    EXPECT_NE(err.find("no party editor or challenge team picker"), std::string::npos) << err;
    // The picker is opened a frame before the drop, so it is already there to receive it.
    ASSERT_EQ(challengeResultsProbe("1 open teamChallengeSelectDialog []\n2 drop 21 10 10\n", out, err), 0) << err;
    EXPECT_NE(out.find("TeamChallengeSelectDialog"), std::string::npos) << out;
}

} // namespace
