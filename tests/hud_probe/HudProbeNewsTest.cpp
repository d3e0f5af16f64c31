// hud_probe's daily news and level-up: "open newsInfoDialog" fetches the
// built delivery folder's news file, pages it as the game does and opens the
// game's dialog in the same frame; --print-urls alone is a dialog run; the
// literal traces of both dialogs; a tap on a page's link.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "rt/app/Log.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int newsProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

TEST(HudProbeNews, TheBundledNewsOpensOneDialogOfTwoPagesAndTheRunOpensNoAddressByItself) {
    vex::test::TempDir dir;
    const auto script = dir.path() / "news.txt";
    std::ofstream(script) << "1 open newsInfoDialog\n";
    std::vector<std::string> logged;
    rt::Log::reset();
    rt::Log::setConsoleOutput(false);
    rt::Log::setSink([&](rt::LogLevel, std::string_view channel, std::string_view message) {
        logged.push_back(std::string(channel) + ": " + std::string(message));
    });
    std::string out;
    std::string err;
    ASSERT_EQ(newsProbeRun({"--art", vex::test::artFixture("bundled").string(), "--script", script.string(),
                            "--frames", "8", "--print-dialogs", "--print-urls"},
                           out, err),
              0)
        << err;
    EXPECT_NE(out.find("dialog NewsInfoDialog flags 38"), std::string::npos) << out;
    EXPECT_EQ(out.find(" url "), std::string::npos) << out;
    rt::Log::reset();
    // The file arrived: not the page a failed fetch shows.
    for (const std::string& line : logged) {
        EXPECT_EQ(line.find("no daily news"), std::string::npos) << line;
        EXPECT_EQ(line.find("did not arrive"), std::string::npos) << line;
    }
}

} // namespace

namespace {

TEST(HudProbeNews, TheLiteralTraceShowsTheTitleAndTheCounterAndATapTurnsThePage) {
    vex::test::TempDir dir;
    const auto script = dir.path() / "news.txt";
    std::ofstream(script) << "1 open newsInfoDialog\n2 tap arrowRight\n";
    std::string out;
    std::string err;
    ASSERT_EQ(newsProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                            (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--trace-art",
                            "--print-dialogs", "--script", script.string()},
                           out, err),
              0)
        << err;
    for (const char* line : {"1 text NewsInfoDialog.info$infoTitle \"News\"\n",
                             "1 text NewsInfoDialog.info$currentPanel \"1\"\n",
                             "1 text NewsInfoDialog.info$totalPanel \"2\"\n",
                             "2 text NewsInfoDialog.info$currentPanel \"2\"\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << out;
}

} // namespace

namespace {

TEST(HudProbeNews, ALevelUpAtLevelTenShowsTheLevel) {
    vex::test::TempDir dir;
    const auto script = dir.path() / "level.txt";
    std::ofstream(script) << "1 open levelUpDialog\n";
    std::string out;
    std::string err;
    ASSERT_EQ(newsProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                            (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--set",
                            "level=10", "--trace-art", "--print-dialogs", "--script", script.string()},
                           out, err),
              0)
        << err;
    EXPECT_NE(out.find("1 text LevelUpDialog.info$newPlayerLevel \"10!\"\n"), std::string::npos) << out;
}

} // namespace

namespace {

// A page that starts with its link: a tap on the link's first characters
// gives the URL opener the address once; a tap on the plain text after it
// opens nothing.
TEST(HudProbeNews, ATapOnTheLinkOfAPageOpensItsAddressOnce) {
    vex::test::TempDir dir;
    const auto news = dir.path() / "news.json";
    std::ofstream(news) << R"({"panels": [{"e": "https://x.example/notes for the notes of the week"}]})";
    const auto script = dir.path() / "news.txt";
    std::ofstream(script) << "1 open newsInfoDialog\n3 tap info$infoText at 12 9\n5 tap info$infoText at 300 9\n";
    std::string out;
    std::string err;
    ASSERT_EQ(newsProbeRun({"--art", vex::test::artFixture("bundled").string(), "--news", news.string(),
                            "--print-urls", "--print-dialogs", "--script", script.string()},
                           out, err),
              0)
        << err;
    EXPECT_NE(out.find("dialog NewsInfoDialog flags 38"), std::string::npos) << out;
    EXPECT_NE(out.find("3 url https://x.example/notes\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(" url "), out.rfind(" url ")) << "one address only: " << out;
}

} // namespace
