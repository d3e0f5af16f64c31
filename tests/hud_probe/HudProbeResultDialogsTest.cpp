// The tournament and trial result dialogs through hud_probe over the stored
// player: a pool of --tournaments named {"$pool": id}, the stakes shown as
// medals won or lost, a trial of the content named {"$challenge": id} and
// its difficulty's symbols.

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

// Holds what a run leaves behind once its streams and folder are gone. The status is -1 until the
// probe has returned.
struct ResultRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A running common pool 5 holding player 42 (the stored player) with 10 medals, stakes 20 and -25.
constexpr const char* kResultTournaments = R"({
  "getTournamentPoolInfo": ["getTournamentPoolInfo",
    [{"tournamentPoolId": 5, "id": 3, "rarity": "common", "status": 4, "cup": 0, "tier": 1, "battles": []}],
    [{"tournamentPoolId": 5, "player_id": 42, "username": "me", "commonMedals": 10, "token": 3},
     {"tournamentPoolId": 5, "player_id": 77, "username": "other", "commonMedals": 4, "token": 3}]],
  "stakes": [20, -25]
})";

// Writes the script and the tournament replies to a temporary folder, runs the probe with the
// common arguments followed by the caller's, and resets the shared art library before returning.
// The default replies hold pool 5 alone, which the case of an unknown pool relies on.
ResultRun resultProbe(const std::string& script, std::vector<std::string> more, const char* tournaments = kResultTournaments) {
    vex::test::TempDir folder;
    const auto scriptPath = folder.path() / "script.txt";
    std::ofstream(scriptPath) << script;
    const auto replies = folder.path() / "tournaments.json";
    std::ofstream(replies) << tournaments;
    std::vector<std::string> arguments = {
        "--art",         vex::test::artFixture("bundled").string(),
        "--player-data", (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(),
        "--tournaments", replies.string(),
        "--script",      scriptPath.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    std::ostringstream out;
    std::ostringstream err;
    ResultRun run;
    run.status = hudprobe::run(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    art::ArtLibrary::reset();
    return run;
}

// Returns the matching lines in output order, so the last element is the latest state printed. The
// trial test depends on that.
std::vector<std::string> resultLines(const std::string& out, const std::string& word) {
    std::vector<std::string> found;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        if (line.find(word) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

// The tree's line of the named text ends on its text.
bool resultTreeShows(const std::string& out, const std::string& name, const std::string& text) {
    // The dot and the equals sign enclose the whole name. Without the dot, a search for "elo"
    // would also find the "defeat_elo" line.
    for (const auto& line : resultLines(out, "." + name + " = ")) {
        // The opening quote belongs to the compared ending, so a text of "110" does not count as
        // "10".
        if (line.ends_with("." + name + " = \"" + text + "\""))
            return true;
    }
    return false;
}

TEST(HudProbeResultDialogs, ThePoolsStakesShowAsTheMedalsWonOrLost) {
    struct Case {
        const char* victory;
        const char* field;
        const char* shown;
    };
    // A win shows the stake of 20. The losing stake is -25, but the player holds only 10 medals,
    // so the loss shown is 10, without a sign.
    for (const Case& c : {Case{"false", "defeat_elo", "10"}, Case{"true", "elo", "20"}}) {
        SCOPED_TRACE(c.victory);
        // The victory text is pasted in without quotes, so the script's JSON carries a real
        // boolean and not a string.
        const auto run = resultProbe(std::string("1 open endMPTournamentBattleDialog [null, {\"$outcome\": {\"victory\": ") +
                                         c.victory + "}}, {\"$pool\": 5}]\n",
                                     {"--tree", "--frames", "2"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(resultTreeShows(run.out, c.field, c.shown)) << run.out;
    }
    // A pool no reply brought names nothing.
    const auto unknown =
        resultProbe("1 open endMPTournamentBattleDialog [null, {\"$outcome\": {\"victory\": true}}, {\"$pool\": 6}]\n",
                    {"--frames", "2"});
    // The replies know pool 5 only, so naming pool 6 has to fail the run with a message that gives
    // the id, instead of opening a dialog without a pool.
    EXPECT_NE(unknown.status, 0);
    EXPECT_NE(unknown.err.find("$pool: no tournament pool 6"), std::string::npos) << unknown.err;
}

TEST(HudProbeResultDialogs, AHeroicTrialsSymbolsEndOnTheHeroicFrame) {
    const auto run = resultProbe(
        "1 open endChallengeBattleDialog [null, {\"$outcome\": {\"victory\": true}}, {\"$items\": {}}, {\"$challenge\": "
        "101}, 2]\n",
        {"--trace-art", "--frames", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The two symbols are separate clips, one on each side, and each has to reach the heroic frame
    // by itself.
    for (const char* symbol : {"leftSymbol", "rightSymbol"}) {
        const auto clips = resultLines(run.out, " clip EndChallengeBattleDialog." + std::string(symbol) + " ");
        // Guards the back() calls below, which are undefined on an empty list, and reports a
        // missing symbol with the full output.
        ASSERT_FALSE(clips.empty()) << symbol << "\n" << run.out;
        // A clip can be traced more than once during the three frames, so only its last line
        // counts; the frames it passed through before do not matter.
        EXPECT_NE(clips.back().find("\"SPheroic\""), std::string::npos) << clips.back();
    }
}

} // namespace
