// The inbox's defence log as hud_probe builds it over the bundled art from a
// --battle-log file, frame by frame, and an achievement row of a bundled
// mission: what the probe prints against what the rules compute.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "formats/json/JSON.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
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

// Runs the probe with its output caught in strings. Both strings are replaced, not appended to, so
// a test may reuse them, and the art library is reset after each run so that the next one loads
// its own.
int inboxProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

std::vector<std::string> inboxLines(const std::string& out, const std::string& part) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.find(part) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// The lines the loader must print for a log of these battle types: three
// records examined a frame, at most 20, rows for types 1 and 2, the list shown
// (and the wait released) once three or more were examined.
std::vector<std::string> inboxExpected(const std::vector<int>& types) {
    // Has to match the probe's wording character for character, because the lists are compared as
    // whole strings.
    const auto line = [](int frame, size_t rows, bool shown) {
        return std::to_string(frame) + " inbox rows " + std::to_string(rows) + " visible " + (shown ? "1" : "0");
    };
    // The state before the first loading step is printed too, as frame 0 with no rows and the list
    // hidden.
    std::vector<std::string> lines{line(0, 0, false)};
    const size_t count = std::min<size_t>(types.size(), 20);
    size_t examined = 0;
    size_t rows = 0;
    std::string last = lines.back();
    // One pass stands for one frame. Seven raids take three: frames 1 and 2 examine three records
    // each, and frame 3 examines the seventh, runs out of records and shows the list with 7 rows.
    for (int frame = 1;; ++frame) {
        bool frameDone = false;
        while (examined < count && !frameDone) {
            rows += types[examined] == 1 || types[examined] == 2 ? 1 : 0;
            ++examined;
            // Examining a multiple of three ends the frame even when no record is left, so a log
            // of exactly six would still need a third frame to finish.
            frameDone = examined % 3 == 0;
        }
        const bool done = !frameDone && examined > 2;
        // A log of fewer than three records would never get past the "more than two" condition.
        // Setting the count to 3 lets the next frame finish: two raids show 2 hidden rows on frame
        // 1 and are shown on frame 2, and an empty log is also shown on frame 2.
        if (!frameDone && !done)
            examined = 3;
        std::string now = line(frame, rows, done);
        // The comparison starts at the first space, leaving out the frame number, so a frame that
        // changes neither rows nor visibility adds no line.
        if (now.substr(now.find(' ')) != last.substr(last.find(' ')))
            lines.push_back(now);
        last = now;
        if (done) {
            lines.push_back(std::to_string(frame) + " loading done InboxScrollCollection::loadDefenseOverTime");
            return lines;
        }
    }
}

TEST(HudProbeInbox, TheDefenceLogIsBuiltOverFramesAsTheRulesCompute) {
    // Only the first 20 of these 25 records count. The third is of type 3 and gives no row, so 19
    // rows remain, complete on frame 7 after six frames of three records and one of two.
    std::vector<int> twentyFive(25, 1);
    twentyFive[2] = 3;
    const struct {
        const char* what;
        std::vector<int> types;
    } cases[] = {
        {"seven raids", std::vector<int>(7, 1)},
        {"two raids", {1, 2}},
        {"25 with a planet battle", twentyFive},
        {"no log", {}},
    };
    vex::test::TempDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto log = rt::Array::create();
        for (size_t i = 0; i < c.types.size(); ++i) {
            auto entry = rt::Object::create();
            entry->set("battleId", rt::Value(static_cast<int32_t>(100 + i)));
            entry->set("battleType", rt::Value(c.types[i]));
            entry->set("attackerId", rt::Value(77));
            entry->set("defenderId", rt::Value(42));
            entry->set("battleTime", rt::Value(static_cast<int32_t>(1000 - i)));
            entry->set("finalized", rt::Value(1));
            log->push(rt::Value(entry));
        }
        auto players = rt::Array::create();
        for (const int id : {42, 77}) {
            auto player = rt::Object::create();
            player->set("player_id", rt::Value(id));
            player->set("username", rt::Value(id == 42 ? "Me" : "Bea"));
            players->push(rt::Value(player));
        }
        auto file = rt::Object::create();
        file->set("log", rt::Value(log));
        file->set("players", rt::Value(players));
        const auto path = folder.path() / "log.json";
        std::ofstream(path) << formats::json::JSON::encode(rt::Value(file));
        std::string out;
        std::string err;
        // Twelve frames leave room for the longest case, which needs seven.
        ASSERT_EQ(inboxProbeRun({"--art", vex::test::artFixture("bundled").string(), "--battle-log", path.string(),
                                 "--symbol", "InboxScrollCollectionMC", "--frames", "12", "--trace-inbox"},
                                out, err),
                  0)
            << err;
        std::vector<std::string> printed = inboxLines(out, " inbox rows ");
        // The "loading done" lines are added behind all the row lines, the order in which
        // inboxExpected returns them.
        for (const std::string& line : inboxLines(out, " loading done "))
            printed.push_back(line);
        EXPECT_EQ(printed, inboxExpected(c.types)) << out;
    }
}

TEST(HudProbeInbox, ABadLogFileIsRefused) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "log.json";
    std::ofstream(path) << R"({"log": 3})";
    std::string out;
    std::string err;
    // The value of "log" is a number instead of an array. The run has to fail and its message has
    // to name the option at fault.
    EXPECT_NE(inboxProbeRun({"--art", vex::test::artFixture("bundled").string(), "--battle-log", path.string(),
                             "--symbol", "InboxScrollCollectionMC"},
                            out, err),
              0);
    EXPECT_NE(err.find("--battle-log"), std::string::npos) << err;
}

TEST(HudProbeInbox, AnAchievementRowShowsItsMissionsRewards) {
    // Mission 330 of the bundled content: 50 experience and 1200 star gems.
    std::string out;
    std::string err;
    ASSERT_EQ(inboxProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                             (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--symbol",
                             "AchievementDialogObjectMC", "--bind", R"(skillpointtag={"$skillPoint": 330})", "--tree"},
                            out, err),
              0)
        << err;
    // The closing quote is part of the search, so "500" would not match, and a size of exactly 1
    // also rules out a second field with the same reward.
    EXPECT_EQ(inboxLines(out, "info$expReward = \"50\"").size(), 1u) << out;
    EXPECT_EQ(inboxLines(out, "info$stargemReward = \"1,200\"").size(), 1u) << out;
}

} // namespace
