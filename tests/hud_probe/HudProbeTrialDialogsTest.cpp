// The trial card and the unlock notice through hud_probe over the stored
// player: a trial of the content named {"$challenge": id}, a tournament
// {"$tournament": id}; the difficulty badges' last frames, the card's enemy
// portraits and the notice's text as the art trace and the tree print them.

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

// What one probe run left behind. The status starts at -1, which matches neither the success nor
// the refusal the tests look for.
struct TrialRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the probe for three frames on a script of its own. The texts are copied out before the
// library is reset, and the temporary folder lasts until the function returns, so callers get
// nothing that depends on either.
TrialRun trialProbe(const std::string& script) {
    vex::test::TempDir folder;
    const auto scriptPath = folder.path() / "script.txt";
    std::ofstream(scriptPath) << script;
    std::ostringstream out;
    std::ostringstream err;
    TrialRun run;
    run.status = hudprobe::run({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                                (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(),
                                "--trace-art", "--tree", "--frames", "3", "--script", scriptPath.string()},
                               out, err);
    run.out = out.str();
    run.err = err.str();
    // The library is shared by the whole process, so it is cleared here and the next run starts
    // without this one's art.
    art::ArtLibrary::reset();
    return run;
}

// Returns the lines that contain the word anywhere, in printed order, so back() is the latest one
// traced.
std::vector<std::string> trialLines(const std::string& out, const std::string& word) {
    std::vector<std::string> found;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        if (line.find(word) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

TEST(HudProbeTrialDialogs, TheCardsBadgesFollowTheDifficultyAndItsEnemiesAreBound) {
    // The label is the end of the clip line wanted for both badges, and enemies is the number of
    // portraits that must be filled.
    struct Case {
        int difficulty;
        const char* label;
        size_t enemies;
    };
    for (const Case& c : {Case{2, "\"SPheroic\" stopped", 5}, Case{1, "\"SPnormal\" stopped", 4}}) {
        SCOPED_TRACE(c.difficulty);
        // For the first case this gives the step: 1 open tournyChallengeInfoDialog [{"$challenge":
        // 101}, 2].
        const auto run = trialProbe("1 open tournyChallengeInfoDialog [{\"$challenge\": 101}, " +
                                    std::to_string(c.difficulty) + "]\n");
        ASSERT_EQ(run.status, 0) << run.err;
        for (const char* symbol : {"leftSymbol", "rightSymbol"}) {
            // The space after the symbol's name ends the path there, so clips nested inside the
            // badge aren't picked up.
            const auto clips = trialLines(run.out, "1 clip TournamentChallengeInfoDialog." + std::string(symbol) + " ");
            ASSERT_FALSE(clips.empty()) << symbol << "\n" << run.out;
            // A badge may be traced more than once before it settles, so its last line is the one
            // checked.
            EXPECT_TRUE(clips.back().ends_with(c.label)) << clips.back();
        }
        // A bound portrait shows its creature's power.
        size_t bound = 0;
        // A portrait counts when its dps text isn't empty. A line ending in two quotes is an empty
        // text, so at difficulty 1 four filled portraits give 4 even if other slots print an empty
        // one.
        for (const auto& line : trialLines(run.out, "1 text TournamentChallengeInfoDialog.enemy"))
            bound += line.find(".pet$dps \"") != std::string::npos && !line.ends_with("\"\"") ? 1 : 0;
        EXPECT_EQ(bound, c.enemies) << run.out;
    }
}

TEST(HudProbeTrialDialogs, TheNoticeNamesTheTournamentsRarity) {
    // The second argument is the difficulty just opened, which the text below calls Heroic.
    const auto run = trialProbe("1 open unlockNextChallengeDifficultyDialog [{\"$tournament\": 1}, 2]\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The list must equal a single line, so a text set twice or never set fails as well as a wrong
    // wording.
    EXPECT_EQ(trialLines(run.out, "1 text UnlockNextChallengeDifficultyDialog.info$infoText "),
              std::vector<std::string>{"1 text UnlockNextChallengeDifficultyDialog.info$infoText \"You have beaten "
                                       "every Common trial. Heroic difficulty is now open: tougher enemies, richer "
                                       "rewards.\""})
        << run.out;
}

} // namespace
