// The end-of-battle dialog through hud_probe over the bundled art: the stars
// revealed one by one, the lunar and experience counted up, the rewards
// bound with their stars, the medals, the buttons and their results.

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

struct EndBattleRun {
    int status = -1;
    std::string out;
    std::string err;
};

EndBattleRun endBattleProbe(const std::string& script, std::vector<std::string> more) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << script;
    std::vector<std::string> arguments = {"--art", vex::test::artFixture("bundled").string(), "--script",
                                          path.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    std::ostringstream out;
    std::ostringstream err;
    EndBattleRun run;
    run.status = hudprobe::run(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    art::ArtLibrary::reset();
    return run;
}

// The lines holding every one of the words.
std::vector<std::string> endBattleLines(const std::string& out, const std::vector<std::string>& words) {
    std::vector<std::string> found;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        bool all = true;
        for (const auto& word : words)
            all = all && line.find(word) != std::string::npos;
        if (all)
            found.push_back(line);
    }
    return found;
}

// The frame numbers of the lines.
std::vector<int> endBattleFrames(const std::vector<std::string>& lines) {
    std::vector<int> frames;
    for (const auto& line : lines)
        frames.push_back(std::stoi(line));
    return frames;
}

// The clip lines of the star after frame 1 (the art's own state).
std::vector<std::string> played(const std::string& out, const std::string& star) {
    std::vector<std::string> lines;
    for (const auto& line : endBattleLines(out, {" clip EndBattleDialog." + star + " "}))
        if (std::stoi(line) > 1)
            lines.push_back(line);
    return lines;
}

std::string endBattleOpen(const std::string& outcome, const std::string& items) {
    return "1 open endBattleDialog [null, {\"$outcome\": " + outcome + "}, {\"$items\": " + items +
           "}, null, null]\n";
}

// A victory of rating 1 with 100 lunar and 36 experience: the win star on
// frame 12, the counts from frame 35 to 51 one a frame, nothing more.
TEST(EndBattleDialogProbe, TheLiteralTraceOfAVictory) {
    const auto run = endBattleProbe(
        endBattleOpen(R"({"victory": true, "stars": 1, "lunarTaken": 100, "lunarShare": 0.5})", R"({"xpGained": 36})"),
        {"--trace-art", "--frames", "53"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(endBattleLines(run.out, {"text EndBattleDialog.lunarCaptured "}),
              std::vector<std::string>{"1 text EndBattleDialog.lunarCaptured \"50%\""})
        << run.out;
    // Frame 1 shows every clip as the art has it; the stars move only when revealed.
    const auto win = played(run.out, "winStar");
    ASSERT_FALSE(win.empty()) << run.out;
    EXPECT_EQ(win.front(), "12 clip EndBattleDialog.winStar 2 \"-\" playing");
    EXPECT_TRUE(played(run.out, "lunarStar").empty());
    EXPECT_TRUE(played(run.out, "timeStar").empty());
    const auto lunar = endBattleLines(run.out, {"text EndBattleDialog.lunarThatGotJacked "});
    std::vector<std::string> counted;
    for (const auto& line : lunar)
        if (std::stoi(line) >= 35)
            counted.push_back(line.substr(line.find('"')));
    EXPECT_EQ(counted, (std::vector<std::string>{"\"11\"", "\"16\"", "\"22\"", "\"27\"", "\"33\"", "\"38\"",
                                                 "\"44\"", "\"50\"", "\"55\"", "\"61\"", "\"66\"", "\"72\"",
                                                 "\"77\"", "\"83\"", "\"88\"", "\"94\"", "\"100\""}))
        << run.out;
    ASSERT_FALSE(lunar.empty());
    EXPECT_EQ(lunar.back(), "51 text EndBattleDialog.lunarThatGotJacked \"100\"");
    const auto xp = endBattleLines(run.out, {"text EndBattleDialog.xpGained "});
    ASSERT_FALSE(xp.empty());
    EXPECT_NE(std::find(xp.begin(), xp.end(), "35 text EndBattleDialog.xpGained \"4\""), xp.end()) << run.out;
    EXPECT_EQ(xp.back(), "51 text EndBattleDialog.xpGained \"36\"");
}

// The star reveals by rating (frames 12, 23, 34) and a close on frame 20
// that ends them.
TEST(EndBattleDialogProbe, StarsShowByTheRatingAndACloseEndsTheAnimation) {
    struct Case {
        int stars;
        std::vector<std::string> clips;
    };
    for (const Case& c : {Case{1, {"12 clip EndBattleDialog.winStar"}},
                          Case{7,
                               {"12 clip EndBattleDialog.winStar", "23 clip EndBattleDialog.lunarStar",
                                "34 clip EndBattleDialog.timeStar"}}}) {
        SCOPED_TRACE(c.stars);
        const auto run = endBattleProbe(endBattleOpen(R"({"victory": true, "stars": )" + std::to_string(c.stars) +
                                                          R"(, "lunarTaken": 100})",
                                                      "{}"),
                                        {"--trace-art", "--frames", "53"});
        ASSERT_EQ(run.status, 0) << run.err;
        // Each revealed star's first line after frame 1.
        std::vector<std::string> clips;
        for (const char* star : {"winStar", "lunarStar", "timeStar"}) {
            const auto lines = played(run.out, star);
            if (!lines.empty())
                clips.push_back(lines.front().substr(0, lines.front().find(' ', lines.front().find(" clip ") + 6)));
        }
        EXPECT_EQ(clips, c.clips) << run.out;
    }
    const auto closed = endBattleProbe(
        endBattleOpen(R"({"victory": true, "stars": 7, "lunarTaken": 100})", "{}") + "20 tap DoneButtonMC\n",
        {"--trace-art", "--frames", "53", "--print-dialogs"});
    ASSERT_EQ(closed.status, 0) << closed.err;
    EXPECT_EQ(endBattleLines(closed.out, {" callback"}), std::vector<std::string>{"20 callback 1"}) << closed.out;
    // Nothing of the dialog moves or sounds after its close.
    for (const auto& line : endBattleLines(closed.out, {" EndBattleDialog."}))
        EXPECT_LE(std::stoi(line), 20) << line;
}

// The sounds of the timeline: a star's reward on its reveal, the lunar count's
// tick every fourth frame of the count, nothing after a close.
TEST(EndBattleDialogProbe, TheTimelineSoundsWithItsRevealsAndCountsAndStopsAtTheClose) {
    struct Case {
        const char* label;
        std::string script;
        std::vector<int> loot;
        std::vector<int> lunar;
    };
    const std::string rewards =
        R"({"rewards": [{"m_Type": 1, "m_Value": 5, "m_StarReward": 0}, {"m_Type": 1, "m_Value": 7, "m_StarReward": 1}]})";
    for (const Case& c :
         {Case{"rating 3", endBattleOpen(R"({"victory": true, "stars": 3, "lunarTaken": 100})", rewards), {12, 23},
               {37, 41, 45, 49}},
          Case{"rating 1", endBattleOpen(R"({"victory": true, "stars": 1, "lunarTaken": 100})", rewards), {12},
               {37, 41, 45, 49}},
          Case{"closed on frame 20",
               endBattleOpen(R"({"victory": true, "stars": 3, "lunarTaken": 100})", rewards) + "20 tap DoneButtonMC\n",
               {12},
               {}}}) {
        SCOPED_TRACE(c.label);
        const auto run = endBattleProbe(c.script, {"--print-sounds", "--frames", "53"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(endBattleFrames(endBattleLines(run.out, {" play reward_loot"})), c.loot) << run.out;
        EXPECT_EQ(endBattleFrames(endBattleLines(run.out, {" play lunar_postbattle"})), c.lunar) << run.out;
    }
}

// A defeat shows its final lunar at once with commas, experience 0 and no star.
TEST(EndBattleDialogProbe, ADefeatShowsItsFinalLunarAtOnce) {
    const auto run = endBattleProbe(endBattleOpen(R"({"victory": false, "lunarTaken": 1200})",
                                                  R"({"lunarAwarded": 34, "xpGained": 50})"),
                                    {"--trace-art", "--frames", "40"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lunar = endBattleLines(run.out, {"text EndBattleDialog.lunarThatGotJacked "});
    ASSERT_FALSE(lunar.empty()) << run.out;
    EXPECT_EQ(lunar.back(), "1 text EndBattleDialog.lunarThatGotJacked \"1,234\"");
    const auto xp = endBattleLines(run.out, {"text EndBattleDialog.xpGained "});
    ASSERT_FALSE(xp.empty());
    EXPECT_EQ(xp.back().substr(xp.back().find('"')), "\"0\"");
    for (const char* star : {"winStar", "lunarStar", "timeStar"})
        EXPECT_TRUE(played(run.out, star).empty()) << star;
}

// Done with nothing waiting answers 1, Exit 4, the back key Exit.
TEST(EndBattleDialogProbe, DoneExitAndTheBackKeyAnswerOnce) {
    struct Case {
        const char* action;
        const char* callback;
    };
    for (const Case& c : {Case{"3 tap DoneButtonMC\n", "3 callback 1"}, Case{"3 tap ExitBattleButtonMC\n", "3 callback 4"},
                          Case{"3 key 0 0 27\n", "3 callback 4"}}) {
        SCOPED_TRACE(c.action);
        const auto run =
            endBattleProbe(endBattleOpen(R"({"victory": true, "stars": 1})", "{}") + c.action, {"--input", "--frames", "6"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(endBattleLines(run.out, {" callback"}), std::vector<std::string>{c.callback}) << run.out;
    }
}

} // namespace
