/*
 * Drives hudprobe::run in the test process with argument lists and checks the text it prints,
 * first for the first-time loading screen and then for the debug player rows with their number
 * pad. Both tests go through one runner that hands back the exit status, the output and the error
 * text, and then resets the art library the runs share. The loading test reads one line per frame
 * to time the tips, then compares a screenshot pixel with the splash rendered alone. The second
 * test writes a script of touches and keys to a temporary folder and compares the entire output,
 * so an extra line fails it too.
 */
#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "artlib/ArtTool.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The length of one frame in milliseconds, used to turn frame counts into time. A 4000 ms tip
// lasts 122 frames: 121 * 33 = 3993 is too short and 122 * 33 = 4026 is enough.
constexpr int kHudProbeLoadingFrameMs = 33;

int hudProbeLoadingRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    // The texts are copied out first and the reset follows a failed run as well, since later runs
    // share this process.
    art::ArtLibrary::reset();
    return status;
}

// A newline at the very end adds no empty last line, so the size is exactly the number of lines
// printed.
std::vector<std::string> hudProbeLoadingLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// Compares the three low bytes one by one and ignores the top byte. The casts to int come before
// the subtraction, as an unsigned difference below zero would wrap to a huge value.
bool hudProbeLoadingNear(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
            tolerance)
            return false;
    }
    return true;
}

TEST(HudProbeLoading, TheFirstTimeScreenShowsItsTipsFourSecondsApartOverTheSplash) {
    vex::test::TempDir folder;
    const std::string bundled = vex::test::artFixture("bundled").string();
    const auto shot = folder.path() / "l.png";
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeLoadingRun({"--art", bundled, "--stage", "960x640", "--loading", "first", "--progress",
                                  "10/20", "--tips", "3", "--frames", "260", "--print-loading",
                                  "--screenshot", shot.string()},
                                 out, err),
              0)
        << err;
    const std::vector<std::string> lines = hudProbeLoadingLines(out);
    // Two heading lines and then one line for each of the 260 frames.
    ASSERT_EQ(lines.size(), 262u) << out;
    // rfind with position 0 only tries the start of the line, so it is a prefix test. The x
    // centres the splash on the stage: (960 - 1136) / 2 = -88.
    EXPECT_EQ(lines[0].rfind("splash splash1136 x -88 y 0 ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("gameLoad ", 0), 0u) << lines[1];
    // Frames count from 1, so 0 means the tip has not been seen yet.
    int firstOfTip[3] = {0, 0, 0};
    for (int frame = 1; frame <= 260; ++frame) {
        const std::string& line = lines[frame + 1];
        const std::string head = std::to_string(frame) + " loading progress 15 tip \"tip ";
        ASSERT_EQ(line.rfind(head, 0), 0u) << line;
        // The head ends just before the tip's digit. The range check below has to stop the test on
        // any other character, because the digit indexes firstOfTip.
        const int tip = line[head.size()] - '0';
        ASSERT_TRUE(tip >= 0 && tip <= 2) << line;
        if (firstOfTip[tip] == 0)
            firstOfTip[tip] = frame;
        // Done once the last tip is up, not before.
        EXPECT_EQ(line.substr(line.size() - 6), tip == 2 ? "done 1" : "done 0") << line;
    }
    EXPECT_EQ(firstOfTip[0], 1);
    // Each tip stays 4000 ms: it changes on the first frame at or after that.
    for (int tip = 1; tip <= 2; ++tip) {
        // With tip 0 up on frame 1, steps of 122 frames put tip 1 on frame 123 and tip 2 on frame
        // 245, inside the 260 frames run.
        const int frames = firstOfTip[tip] - firstOfTip[tip - 1];
        EXPECT_GE(frames * kHudProbeLoadingFrameMs, 4000) << tip;
        EXPECT_LT((frames - 1) * kHudProbeLoadingFrameMs, 4000) << tip;
    }

    // The splash's left 88 pixels are off the stage.
    const auto splash = folder.path() / "s.png";
    std::ostringstream artOut;
    std::ostringstream artErr;
    ASSERT_EQ(
        artlib::ArtTool::run({"render", bundled, "splash1136", "--out", splash.string()}, artOut, artErr), 0)
        << artErr.str();
    const auto screen = rt::ImageDecoder::decodeFile(shot);
    ASSERT_TRUE(screen) << screen.error;
    const auto picture = rt::ImageDecoder::decodeFile(splash);
    ASSERT_TRUE(picture) << picture.error;
    // Stage pixel 10 is splash pixel 98, as 88 columns lie left of the stage; the rows match
    // because the splash stands at y 0.
    const uint32_t shown = screen.bitmap->getPixel(10, 10);
    const uint32_t drawn = picture.bitmap->getPixel(98, 10);
    EXPECT_TRUE(hudProbeLoadingNear(shown, drawn, 4)) << std::hex << shown << " " << drawn;
}

TEST(HudProbeLoading, ATappedDeveloperRowPrintsItsSelectionAndThePadItsDigits) {
    vex::test::TempDir folder;
    // The touch goes down on frame 2 and up on frame 4; the row's selection is expected on the
    // frame of the release.
    std::string script = "2 down 20 20\n4 up 20 20\n";
    // Eleven digits (the pad takes ten), then backspace.
    const std::string typed = "98765432107";
    // One key per frame from frame 6 to frame 16, with 96 plus the digit as its code: the leading
    // 9 becomes "6 key 0 0 105".
    for (size_t index = 0; index < typed.size(); ++index)
        script += std::to_string(6 + index) + " key 0 0 " + std::to_string(96 + (typed[index] - '0')) + "\n";
    script += "17 key 0 0 8\n";
    const auto path = folder.path() / "script.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the probe opens it.
    std::ofstream(path) << script;
    std::string out;
    std::string err;
    ASSERT_EQ(
        hudProbeLoadingRun(
            {"--art", vex::test::artFixture("bundled").string(), "--stage", "960x640", "--debug-players",
             R"([{"m_Uuid":"A","m_PlayerId":9876543210,"m_PlayerName":"Ann","m_Debug":true,"m_IsSpoofing":true,)"
             R"("m_PlatformIdHashCrc":7,"m_PlatformIdHashMd5":"ab","m_ABTestId":3,"m_ABTestGroupId":4},)"
             R"({"m_Uuid":"C","m_PlayerId":43}])",
             "--print-loading", "--script", path.string(), "--frames", "18"},
            out, err),
        0)
        << err;
    // The id 9876543210 less twice 4294967296 leaves the 1286608618 in the selection line.
    std::vector<std::string> expected = {"row debugPlayerSelectorInfoLightMC0 y 0",
                                         "row debugPlayerSelectorInfoLightMC1 y 77.5",
                                         // The id past 32 bits wraps as the int conversion does.
                                         "4 select [1286608618,\"A\",\"Ann\",7,\"ab\",5,3,4]"};
    // The first ten digits print on frames 6 to 15, each with the text so far. The eleventh, on
    // frame 16, must print nothing, so the backspace on frame 17 leaves nine digits and not ten.
    for (size_t count = 1; count <= 10; ++count)
        expected.push_back(std::to_string(5 + count) + " numpad \"" + typed.substr(0, count) + "\"");
    expected.push_back("17 numpad \"987654321\"");
    EXPECT_EQ(hudProbeLoadingLines(out), expected) << out;
}

} // namespace
