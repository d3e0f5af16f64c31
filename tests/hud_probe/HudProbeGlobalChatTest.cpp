// The global chat page as hud_probe shows it: enabled by a script line it
// lays out the room's 50 first messages (the order and the positions
// recomputed here, the gap doubled on a doubled stage), a flagged message
// shows the report text, and the options popup offers its buttons by role
// and reports the message its button was pressed for.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

int globalChatProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

std::vector<std::string> globalChatProbeLines(const std::string& out, const std::string& word) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.find(word) != std::string::npos && line[0] >= '0' && line[0] <= '9')
            lines.push_back(line);
    return lines;
}

// "<a>:<b>:<c>,…" split into its entries' fields.
std::vector<std::tuple<std::string, double, double>> globalChatProbeEntries(const std::string& list) {
    std::vector<std::tuple<std::string, double, double>> entries;
    std::istringstream stream(list);
    std::string entry;
    while (std::getline(stream, entry, ',')) {
        const size_t first = entry.find(':');
        const size_t second = entry.find(':', first + 1);
        entries.emplace_back(entry.substr(0, first), std::stod(entry.substr(first + 1, second - first - 1)),
                             std::stod(entry.substr(second + 1)));
    }
    return entries;
}

std::string globalChatProbeRunFor(int playerType, std::string& err) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    std::ofstream(script) << "1 panel on\n2 options 14\n3 press ReportButtonMC\n";
    const std::vector<std::string> arguments = {
        "--art", vex::test::artFixture("bundled").string(), "--stage", "2048x1536", "--player-data",
        (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--chat-messages",
        (vex::test::testDataFolder() / "social/global_messages.json").string(), "--symbol", "GlobalChatWindowMC",
        "--trace-list", "--trace-options", "--print-sends", "--set", "playerType=" + std::to_string(playerType),
        "--tree", "--script", script.string()};
    std::string out;
    EXPECT_EQ(globalChatProbeRun(arguments, out, err), 0) << err;
    return out;
}

TEST(HudProbeGlobalChat, TheRoomsFiftyFirstMessagesAndTheReportedOne) {
    std::string err;
    const std::string out = globalChatProbeRunFor(3, err);
    const auto rows = globalChatProbeLines(out, " rows ");
    ASSERT_FALSE(rows.empty()) << out << err;
    ASSERT_EQ(rows[0].rfind("1 rows ", 0), 0u) << rows[0];
    // The fixture: ids 1 to 60 ten seconds apart, 5 and 9 sticky.
    std::vector<int> expected = {9, 5};
    for (int id = 60; id >= 1 && expected.size() < 50; --id)
        if (id != 5 && id != 9)
            expected.push_back(id);
    const auto entries = globalChatProbeEntries(rows[0].substr(7));
    ASSERT_EQ(entries.size(), 50u);
    double y = 0;
    for (size_t index = 0; index < entries.size(); ++index) {
        const auto& [id, at, height] = entries[index];
        EXPECT_EQ(id, std::to_string(expected[index])) << "row " << index;
        EXPECT_EQ(at, y) << "row " << index;
        // The gap is 12 times the UI scale of a 2048-wide stage.
        y = std::trunc(y + height + 24);
    }
    // The flagged message shows the report text; nothing shows its own.
    EXPECT_NE(out.find("= \"This message was reported.\""), std::string::npos) << out;
    EXPECT_EQ(out.find("= \"m40\""), std::string::npos);
    EXPECT_NE(out.find("= \"m41\""), std::string::npos);
    EXPECT_EQ(globalChatProbeLines(out, " send flagGlobalChatMessage "),
              std::vector<std::string>{"3 send flagGlobalChatMessage [14]"});
}

TEST(HudProbeGlobalChat, ThePopupsButtonsAndBackgroundByRole) {
    struct Case {
        int type;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {1, {"ProfilebuttonMC", "ReportButtonMC", "MuteButtonMC"}},
        {3, {"ProfilebuttonMC", "ReportButtonMC", "MuteButtonMC", "SilenceButtonMC"}},
        {2, {"ProfilebuttonMC", "ReportButtonMC", "MuteButtonMC", "SilenceButtonMC", "GiftButtonMC", "TitleButtonMC"}},
    };
    double authored = NAN;
    double step = NAN;
    for (const Case& c : cases) {
        SCOPED_TRACE("player type " + std::to_string(c.type));
        std::string err;
        const std::string out = globalChatProbeRunFor(c.type, err);
        // The author of 14 is the fixture's third author.
        const auto shown = globalChatProbeLines(out, "2 options 900003 at ");
        ASSERT_EQ(shown.size(), 1u) << out;
        const size_t from = shown[0].find(" shown ") + 7;
        const size_t to = shown[0].find(" bg ");
        const auto entries = globalChatProbeEntries(shown[0].substr(from, to - from));
        std::vector<std::string> classes;
        std::map<std::string, double> ys;
        for (const auto& [name, at, height] : entries) {
            classes.push_back(name);
            ys[name] = at;
        }
        EXPECT_EQ(classes, c.shown);
        const double background = std::stod(shown[0].substr(to + 4));
        if (c.type == 1) {
            authored = background;
            step = ys["MuteButtonMC"] - ys["ReportButtonMC"];
            EXPECT_NE(step, 0);
        } else {
            // Each staff button grows the background by its step from the one it is measured from.
            const double silence = ys["SilenceButtonMC"] - ys["ReportButtonMC"];
            double expected = authored + silence;
            if (c.type == 2)
                expected += (ys["GiftButtonMC"] - ys["SilenceButtonMC"]) + (ys["TitleButtonMC"] - ys["GiftButtonMC"]);
            EXPECT_NEAR(background, expected, 1e-3);
        }
        // The report hides the popup again.
        EXPECT_FALSE(globalChatProbeLines(out, "3 options none ").empty()) << out;
    }
}

} // namespace
