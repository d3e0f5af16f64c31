// The member options panel and the player card as hud_probe shows them:
// the leader's options on each kind of member with the stacked layout
// recomputed, a kick answered and sent, and a card from a summary alone.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "rt/lang/Num.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the probe, copies both outputs to the caller's strings and then resets the shared art
// library, so that each test starts without the art of the one before.
int socialProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// Returns the path only; the file lives in the caller's folder, which therefore has to outlast the
// run.
std::string socialProbeScript(const vex::test::TempDir& folder, const std::string& text) {
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << text;
    return path.string();
}

// The stored player together with an alliance, without which there would be no members to act on.
// Tests add their stage, symbol and script to the end of the list.
std::vector<std::string> socialProbeBase() {
    return {"--art", vex::test::artFixture("bundled").string(), "--player-data",
            (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--player-alliance",
            (vex::test::testDataFolder() / "social/player_alliance.json").string()};
}

std::vector<std::string> socialProbeLines(const std::string& out, const std::string& word) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    // Only lines that begin with a digit count, which leaves out output without a frame number in
    // front. The first character is read after the word has been found, so the line cannot be
    // empty there.
    while (std::getline(stream, line))
        if (line.find(word) != std::string::npos && line[0] >= '0' && line[0] <= '9')
            lines.push_back(line);
    return lines;
}

TEST(HudProbeSocial, TheLeadersOptionsOnACadetARequesterAndNobody) {
    vex::test::TempDir folder;
    auto arguments = socialProbeBase();
    for (const char* more : {"--stage", "2048x1536", "--symbol", "AllianceMemberOptionsMC", "--trace-options"})
        arguments.emplace_back(more);
    arguments.emplace_back("--script");
    arguments.push_back(socialProbeScript(folder, "1 friend 900003\n2 friend 900004\n3 friend none\n"));
    std::string out;
    std::string err;
    ASSERT_EQ(socialProbeRun(arguments, out, err), 0) << err;
    std::vector<std::string> lines;
    // Members other than the chosen one may be traced too. Of those lines only 900003's are kept,
    // plus whatever frames 2 and 3 printed. The count of three below then fixes lines[0], [1] and
    // [2] to the steps at frames 1, 2 and 3.
    for (const std::string& line : socialProbeLines(out, " options ")) {
        if (line.find(" options 900003 ") != std::string::npos || line.rfind("2 options", 0) == 0 ||
            line.rfind("3 options", 0) == 0)
            lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 3u) << out;
    // Frame 1: every action a leader has on a cadet, stacked 2.5 apart with the background 5 over the run.
    std::istringstream first(lines[0]);
    // The line splits on blanks into ten fields. The buttons are a comma-separated list without
    // blanks and so arrive as one field; each entry reads class:top:height.
    std::string frame, word, id, at, x, y, shown, buttons, bg, height;
    first >> frame >> word >> id >> at >> x >> y >> shown >> buttons >> bg >> height;
    EXPECT_EQ(frame + " " + word + " " + id, "1 options 900003");
    std::vector<std::string> classes;
    double start = 0, next = 0;
    std::istringstream entries(buttons);
    std::string entry;
    while (std::getline(entries, entry, ',')) {
        const auto colon = entry.find(':');
        const auto second = entry.find(':', colon + 1);
        classes.push_back(entry.substr(0, colon));
        // For an entry "Name:10:20" the colons are at 4 and 7, so the top is the two characters
        // after the first colon, 10, and the height is the rest, 20. The next button must then
        // start at 32.5.
        const double top = rt::num::toNumber(entry.substr(colon + 1, second - colon - 1));
        const double tall = rt::num::toNumber(entry.substr(second + 1));
        // The first button only sets where the run starts; each later one has to stand exactly
        // where the one before it ended, plus the gap.
        if (classes.size() == 1)
            start = top;
        else
            EXPECT_DOUBLE_EQ(top, next) << entry;
        next = top + tall + 2.5;
    }
    // The order counts as well as the set, since the buttons are stacked in this order.
    EXPECT_EQ(classes, (std::vector<std::string>{"ProfilebuttonMC", "GiftButtonMC", "KickOutButtonMC",
                                                 "PromoteToLieutenantButtonMC", "PromoteToCaptainButtonMC",
                                                 "PromoteToLeaderButtonMC"}));
    // The gap after the last button is part of the run. Two buttons 20 high at 10 and 32.5 leave
    // next at 55, a run of 45 and a background of 50.
    EXPECT_DOUBLE_EQ(rt::num::toNumber(height), 5 + (next - start));
    EXPECT_NE(lines[1].find("2 options 900004 at "), std::string::npos);
    EXPECT_NE(lines[1].find(" shown ProfilebuttonMC:"), std::string::npos) << lines[1];
    // No comma in the line means a single button: somebody who has only asked to join can be
    // looked at, but not kicked or promoted here.
    EXPECT_EQ(lines[1].find(','), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("3 options none at "), std::string::npos);
    // With nobody chosen the list of buttons is a dash, yet the line is still printed, so the
    // panel is seen to empty.
    EXPECT_NE(lines[2].find(" shown - bg "), std::string::npos) << lines[2];
}

TEST(HudProbeSocial, AKickAnsweredYesIsSentOnce) {
    vex::test::TempDir folder;
    auto arguments = socialProbeBase();
    for (const char* more : {"--stage", "2048x1536", "--symbol", "AllianceMemberOptionsMC", "--print-sends"})
        arguments.emplace_back(more);
    arguments.emplace_back("--script");
    // The tap at frame 3 only brings up the question; the answer at frame 10 is what sends the
    // kick.
    arguments.push_back(
        socialProbeScript(folder, "2 friend 900003\n3 tap AllianceMemberOptionsMC.kickBtn\n10 answer 1\n"));
    std::string out;
    std::string err;
    ASSERT_EQ(socialProbeRun(arguments, out, err), 0) << err;
    // Comparing with a list of one line rules out a send at the tap, before the answer, as well as
    // a second one after it.
    EXPECT_EQ(socialProbeLines(out, " send removeAllianceMember"),
              (std::vector<std::string>{"10 send removeAllianceMember [900003]"}))
        << out;
}

TEST(HudProbeSocial, ACardFromASummaryAlone) {
    vex::test::TempDir folder;
    auto arguments = socialProbeBase();
    // The two empty strings hold the places of paths that have to be worked out first. The
    // assignments below find them by counting from the end, so adding or moving a flag here means
    // changing those positions too.
    for (const char* more : {"--players", "", "--tree", "--script", ""})
        arguments.emplace_back(more);
    // Fourth from the end is the value of --players; the last element is the value of --script.
    arguments[arguments.size() - 4] = (vex::test::testDataFolder() / "social/players.json").string();
    arguments.back() =
        socialProbeScript(folder, "1 open playerInfoDialog [null, {\"$playerInfo\": 900002}, false]\n");
    std::string out;
    std::string err;
    ASSERT_EQ(socialProbeRun(arguments, out, err), 0) << err;
    EXPECT_NE(out.find("friend$m_Name = \"Kite\""), std::string::npos) << out;
    // The summary brings a name but no party, and the card then shows a power of "0" rather than
    // leaving the field out.
    EXPECT_NE(out.find("info$playerPartyPower = \"0\""), std::string::npos) << out;
    EXPECT_NE(out.find(".title = \"Tamer\""), std::string::npos) << out;
}

} // namespace
