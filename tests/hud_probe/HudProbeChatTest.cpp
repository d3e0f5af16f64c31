// The alliance chat page and the replay share dialog as hud_probe shows
// them: the page enabled by a script line lays out its 50 rows in the
// service's order (the order and the positions recomputed here), and the
// share dialog sends the battle's reference only inside an alliance.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Runs the probe inside the test process and copies both streams out whatever the status, so a
// failed assertion can print them. The art library is reset after the run because it is shared by
// the whole process, and the next test must not start with this run's art.
int chatProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// The caller keeps the folder alive until the probe has run, since just the path is handed on. The
// unnamed stream closes at the end of its statement, so the text is on disk before the path is
// returned.
std::string chatProbeScript(const vex::test::TempDir& folder, const std::string& text) {
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << text;
    return path.string();
}

// The message file is passed in both cases, so membership is the one difference between the two
// setups.
std::vector<std::string> chatProbeBase(bool inAlliance) {
    std::vector<std::string> arguments = {"--art", vex::test::artFixture("bundled").string(), "--player-data",
                                          (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(),
                                          "--alliance-messages",
                                          (vex::test::testDataFolder() / "social/alliance_messages.json").string(),
                                          "--print-sends"};
    if (inAlliance) {
        arguments.emplace_back("--player-alliance");
        arguments.push_back((vex::test::testDataFolder() / "social/player_alliance.json").string());
    }
    return arguments;
}

// Keeps the lines that start with a frame number and hold the word anywhere. Callers put spaces
// around the word so that it matches as a whole token.
std::vector<std::string> chatProbeLines(const std::string& out, const std::string& word) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.find(word) != std::string::npos && line[0] >= '0' && line[0] <= '9')
            lines.push_back(line);
    return lines;
}

TEST(HudProbeChat, TheEnabledPageLaysOutTheFiftyFirstMessages) {
    vex::test::TempDir folder;
    auto arguments = chatProbeBase(true);
    // The script option comes last here because its value, the path, is appended right after the
    // loop.
    for (const char* more : {"--symbol", "AllianceChatPanelMC", "--trace-list", "--script"})
        arguments.emplace_back(more);
    arguments.push_back(chatProbeScript(folder, "1 panel on\n"));
    std::string out;
    std::string err;
    ASSERT_EQ(chatProbeRun(arguments, out, err), 0) << err;
    const auto rows = chatProbeLines(out, " rows ");
    ASSERT_EQ(rows.size(), 1u) << out;
    ASSERT_EQ(rows[0].rfind("1 rows ", 0), 0u) << rows[0];
    // The fixture: ids 1 to 60 ten seconds apart, 5 and 9 sticky, 30 written at 31's time.
    std::vector<std::tuple<bool, double, int>> messages;
    // Each tuple is sticky flag, time, id. Message 30 gets 990000 + 31 x 10 = 990310, the same
    // time as 31.
    for (int id = 1; id <= 60; ++id)
        messages.emplace_back(id == 5 || id == 9, 990000 + (id == 30 ? 31 : id) * 10, id);
    // Descending order puts sticky messages first, then later times, and breaks a tie by the
    // higher id: 9, 5, 60, 59 and so on, with 31 before 30.
    std::sort(messages.begin(), messages.end(), std::greater<>());
    // Skips the seven characters of "1 rows ", checked above; what remains are id:position:height
    // entries parted by commas.
    std::istringstream entries(rows[0].substr(7));
    std::string entry;
    std::vector<int> ids;
    double y = 0;
    size_t index = 0;
    while (std::getline(entries, entry, ',')) {
        int id = 0;
        double at = 0, height = 0;
        char colon = 0;
        std::istringstream fields(entry);
        fields >> id >> colon >> at >> colon >> height;
        // Stops before the lookup below could read past the 60 messages, should the page print too
        // many rows.
        ASSERT_LT(index, messages.size());
        EXPECT_EQ(id, std::get<2>(messages[index])) << "row " << index;
        EXPECT_EQ(at, y) << "row " << index;
        // The next row starts 12 below this one's end, cut to a whole number at each step: a
        // height of 40.5 at 0 puts the next row at 52, not 52.5.
        y = std::trunc(y + height + 12);
        ids.push_back(id);
        ++index;
    }
    // The ten oldest of the 60 messages get no row.
    EXPECT_EQ(ids.size(), 50u);
    EXPECT_EQ(ids[0], 9);
    EXPECT_EQ(ids[1], 5);
    EXPECT_EQ(ids[2], 60);
    EXPECT_EQ(chatProbeLines(out, " send getAllianceMessages "),
              std::vector<std::string>{"1 send getAllianceMessages [60]"});
}

TEST(HudProbeChat, TheShareDialogSendsOnlyInsideAnAlliance) {
    const std::string script = "1 open shareReplayMessageDialog [{\"$battleLog\": {\"battleId\": 7, "
                               "\"attackerId\": 77, \"defenderId\": 88}}, null]\n"
                               "2 type input gg\n3 answer 1\n";
    // Each pass has its own folder and script; the trace names the case in a failure message.
    for (const bool inAlliance : {true, false}) {
        SCOPED_TRACE(inAlliance ? "in the alliance" : "without an alliance");
        vex::test::TempDir folder;
        auto arguments = chatProbeBase(inAlliance);
        arguments.emplace_back("--script");
        arguments.push_back(chatProbeScript(folder, script));
        std::string out;
        std::string err;
        ASSERT_EQ(chatProbeRun(arguments, out, err), 0) << err;
        const std::vector<std::string> sent = chatProbeLines(out, " send sendAllianceReplay ");
        // The share carries its request id last (a re-send is answered once).
        const std::regex shared(R"(3 send sendAllianceReplay \["gg","\{\\"replay\\":7,\\"opponent\\":77\}",60,"[0-9a-f]{32}"\])");
        if (inAlliance) {
            // Must stop the test on failure, because the next line reads the first element. The
            // match has to cover the whole line, and the opponent in it is the attacker, 77, not
            // the defender, 88.
            ASSERT_EQ(sent.size(), 1u) << out;
            EXPECT_TRUE(std::regex_match(sent[0], shared)) << sent[0];
        } else
            EXPECT_TRUE(sent.empty()) << out;
        // The callback is expected in both cases: outside an alliance the same answer 1 sends
        // nothing and reports 0.
        EXPECT_EQ(chatProbeLines(out, " callback "),
                  std::vector<std::string>{inAlliance ? "3 callback 1" : "3 callback 0"});
    }
}

} // namespace
