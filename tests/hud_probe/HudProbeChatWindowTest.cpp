// The chat window as hud_probe slides it: the positions of each frame
// recomputed here from the speed and the frame time, the page it opens on
// for a member of an alliance, the room buttons' labels and paging from the
// content's tuning, and the room change sent to the server.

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
#include <string>
#include <vector>

namespace {

int chatWindowProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

std::vector<std::string> chatWindowProbeLines(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.rfind(start, 0) == 0)
            lines.push_back(line);
    return lines;
}

std::string chatWindowX(double x) {
    std::ostringstream text;
    text << std::round(x * 1000) / 1000;
    return text.str();
}

std::string chatWindowProbe(const std::string& chat, const std::string& stage, std::string& err) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    // Sends are only printed: the server answers the global page's first fetch and the room
    // change (the room stored on 20, then the new room's messages) as it would, which ends the
    // keep-open wait.
    std::ofstream(script) << "2 chat open\n12 chat tab global\n13 chat page left\n14 chat room b\n"
                             "20 reply updatePlayerLanguage [null, true]\n21 reply getGlobalChatMessages [null, []]\n"
                             "22 reply getGlobalChatMessages [null, []]\n30 chat close\n";
    std::vector<std::string> arguments = {
        "--art", vex::test::artFixture("bundled").string(), "--player-data",
        (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--player-alliance",
        (vex::test::testDataFolder() / "social/player_alliance.json").string(), "--chat", chat, "--trace-chat",
        "--print-sends", "--frames", "40", "--script", script.string()};
    if (!stage.empty()) {
        arguments.emplace_back("--stage");
        arguments.push_back(stage);
    }
    std::string out;
    EXPECT_EQ(chatWindowProbeRun(arguments, out, err), 0) << err;
    return out;
}

TEST(HudProbeChatWindow, SlidesInOnTheAlliancePagePagesTheRoomsAndSendsTheRoom) {
    std::string err;
    const std::string out = chatWindowProbe("-600", "", err);
    ASSERT_EQ(chatWindowProbeLines(out, "chat start "), std::vector<std::string>{"chat start -600 parent 0 scale 1 target -1"})
        << out << err;
    const auto frames = chatWindowProbeLines(out, "frame ");
    // Frame 2 opens (no time has passed yet), then 33 ms a frame at 2700 a second.
    std::vector<std::string> expected;
    double x = -600;
    for (int frame = 2; frame <= 8; ++frame) {
        expected.push_back("frame " + std::to_string(frame) + " chat x " + chatWindowX(x) +
                           " in panel none rooms -,-,-,- page 0 room 0");
        x = std::min(-1.0, x + 0.033 * 2700);
    }
    expected.push_back("frame 9 chat x -1 open panel alliance rooms -,-,-,- page 0 room 0");
    expected.push_back("frame 12 chat x -1 open panel global rooms 1,2,3,4 page 0 room 0");
    // The tuning's six rooms: left from 0 wraps to 2.
    expected.push_back("frame 13 chat x -1 open panel global rooms 3,4,5,6 page 2 room 0");
    expected.push_back("frame 14 chat x -1 open panel global rooms 3,4,5,6 page 2 room 3");
    // The close: the pages and rooms go with the slide out.
    double out30 = -1;
    expected.push_back("frame 30 chat x -1 out panel global rooms 3,4,5,6 page 2 room 3");
    for (int frame = 31; frame <= 37; ++frame) {
        out30 = std::max(-600.0, out30 - 0.033 * 2700);
        expected.push_back("frame " + std::to_string(frame) + " chat x " + chatWindowX(out30) + ' ' +
                           (frame == 37 ? "closed" : "out") + " panel global rooms 3,4,5,6 page 2 room 3");
    }
    ASSERT_GE(frames.size(), 2u) << out;
    EXPECT_EQ(frames, expected) << out;
    const auto sends = chatWindowProbeLines(out, "14 send updatePlayerLanguage");
    EXPECT_EQ(sends, std::vector<std::string>{"14 send updatePlayerLanguage [\"en3\"]"}) << out;
    // The room's reply asks for its messages.
    EXPECT_FALSE(chatWindowProbeLines(out, "20 send getGlobalChatMessages").empty()) << out;
}

TEST(HudProbeChatWindow, TheTargetOfAHostAtTwiceTheScale) {
    std::string err;
    const std::string out = chatWindowProbe("-600,100", "2048x1536", err);
    EXPECT_EQ(chatWindowProbeLines(out, "chat start "),
              std::vector<std::string>{"chat start -600 parent 100 scale 2 target -51"})
        << out << err;
    EXPECT_FALSE(chatWindowProbeLines(out, "frame 9 chat x -51 open ").empty()) << out;
}

} // namespace
