// The probe's trial list over the stored player (no tournament progress):
// one line per trial of the content's tournament 1, read from the content,
// the first open, the others locked, every normal medal dark, heroic hidden
// at difficulty 1, entries one button height and 5 apart.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "formats/json/JSON.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The ladder of the content's tournament of that id.
std::vector<int32_t> hudProbeContentLadder(int32_t id) {
    // The file is read whole before decoding, because the decoder takes one string and not a
    // stream.
    std::ifstream file(vex::test::bundledContentFolder() / "data" / "campaign.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const rt::Value data = formats::json::JSON::decode(text);
    std::vector<int32_t> ladder;
    const auto items = data.get("ChallengeManager.s_TournamentTags").get("items").as<rt::Array>();
    // Without a list of tournaments the ladder comes back empty, and the caller's ASSERT_FALSE
    // turns that into a plain failure.
    if (!items)
        return ladder;
    // The loop goes on after a match, so two entries with the same id would have their ladders
    // joined in content order.
    for (const rt::Value& tournament : items->items()) {
        if (tournament.get("id").toInt32() != id)
            continue;
        // A matching tournament without a challenge list adds nothing, which the caller can't tell
        // from an id that isn't there.
        if (const auto ids = tournament.get("m_ChallengeList").get("items").as<rt::Array>()) {
            for (const rt::Value& challenge : ids->items())
                ladder.push_back(challenge.toInt32());
        }
    }
    return ladder;
}

// Keeps the lines that start with "difficulty " or "trial ", in their printed order, and drops the
// tree and geometry lines of the same output. The word has to stand at the start of the line, so a
// tree line that merely contains it doesn't count.
std::vector<std::string> hudProbeTrialLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        if (line.starts_with("difficulty ") || line.starts_with("trial "))
            lines.push_back(line);
    }
    return lines;
}

TEST(HudProbeTournament, TheTrialsOfTheContentsTournamentOneLineEach) {
    // The wanted lines are built from this ladder, so an empty one has to stop the test here: only
    // the two difficulty lines would be left to compare.
    const std::vector<int32_t> ladder = hudProbeContentLadder(1);
    ASSERT_FALSE(ladder.empty());
    vex::test::TempDir folder;
    const auto script = folder.path() / "trials.txt";
    // Two steps in one run: the first shows tournament 1, the second clears it with null. The
    // temporary stream closes at the end of the statement, so the script is on disk before the
    // probe reads it.
    std::ofstream(script) << "2 tourny 1\n3 tourny null\n";
    const std::string reply = (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
    const std::string art = vex::test::artFixture("bundled").string();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(hudprobe::run({"--art", art, "--player-data", reply, "--symbol", "TournamentListScrollMC",
                             "--print-trials", "--tree", "--geometry", "--script", script.string()},
                            out, err),
              0)
        << err.str();
    // The step: the bundled trial button's height and 5.
    const auto button = art::ArtLibrary::create("TournamentChallengeListButtonMC");
    // The button is created from the library the run above left loaded, so no art is loaded here.
    ASSERT_TRUE(button);
    const double step = button->height() + 5;
    // The reset waits until the height has been read, and comes before the next run, which gets
    // the art path again.
    art::ArtLibrary::reset();

    // The comparison below is on the whole list, so a missing, extra or misplaced line fails it as
    // much as a wrong value does.
    std::vector<std::string> wanted{"difficulty 1"};
    for (size_t index = 0; index < ladder.size(); ++index) {
        // Trials are printed counting from 1 while the position counts from 0. With a button 40
        // high the step is 45, so the first three trials stand at y 0, 45 and 90, and of these
        // only the first has locked 0.
        wanted.push_back("trial " + std::to_string(index + 1) + " challenge " + std::to_string(ladder[index]) +
                         " y " + rt::num::toString(static_cast<double>(index) * step) + " locked " +
                         (index == 0 ? "0" : "1") + " normal \"SPnormalDark\" heroic hidden claimed 0");
    }
    // The null step prints a difficulty of 0 and no trial lines after it.
    wanted.push_back("difficulty 0");
    EXPECT_EQ(hudProbeTrialLines(out.str()), wanted);

    // Opening the same path again truncates it, so the second run sees this one step and none of
    // the earlier two.
    std::ofstream(script) << "1 tourny 99\n";
    std::ostringstream none;
    std::ostringstream noneErr;
    // An unknown tournament has to end the run with status 1 and not just print an empty list.
    EXPECT_EQ(hudprobe::run({"--art", art, "--player-data", reply, "--symbol", "TournamentListScrollMC",
                             "--script", script.string()},
                            none, noneErr),
              1);
    art::ArtLibrary::reset();
    // The message carries the id asked for, which ties the failure to this step and not to the art
    // or the player data.
    EXPECT_NE(noneErr.str().find("tourny: no tournament 99"), std::string::npos) << noneErr.str();
}

// "events 2" fills the root type list with the content's trial tournaments
// (one in the bundled content) and selects the first; another root refuses.
TEST(HudProbeTournament, TheEventsLineFillsTheRootTypeList) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "events.txt";
    // The same script serves both runs below; only the root symbol differs between them.
    std::ofstream(script) << "1 events 2\n";
    const std::string reply = (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
    const std::string art = vex::test::artFixture("bundled").string();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(hudprobe::run({"--art", art, "--player-data", reply, "--symbol",
                             "TournamentChallengeTypeScrollCollectionMC", "--tree", "--script", script.string()},
                            out, err),
              0)
        << err.str();
    art::ArtLibrary::reset();
    std::istringstream lines(out.str());
    int entries = 0;
    // The space after the name keeps out longer names that begin the same way. Each matching tree
    // line counts as one entry.
    for (std::string line; std::getline(lines, line);)
        entries += line.find("TournamentEventButton ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(entries, 1) << out.str();

    std::ostringstream wrong;
    std::ostringstream wrongErr;
    // This root is valid for the trial list but not for the events step, so status 1 comes from
    // the step's own check, as the message below confirms.
    EXPECT_EQ(hudprobe::run({"--art", art, "--player-data", reply, "--symbol", "TournamentListScrollMC", "--script",
                             script.string()},
                            wrong, wrongErr),
              1);
    art::ArtLibrary::reset();
    EXPECT_NE(wrongErr.str().find("events wants a TournamentChallengeTypeScrollCollectionMC symbol"),
              std::string::npos)
        << wrongErr.str();
}

} // namespace
