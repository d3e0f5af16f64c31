// hud_probe's friends, leaderboards and shared-card windows: a news file of
// three pages counted and turned in the friends window (a tap on a page's
// text opening its link once), one leaderboard
// request at the refresh tap and none before, and the shared card's page
// opened only when it is a web address.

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

// The status begins at 0, but the helper below overwrites it with the probe's own before handing
// the run back.
struct SocialProbeRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs a script with the caller's arguments followed by the common ones. The news file is written
// each time but reaches the probe only if the caller asks for it. The arguments come by value, so
// the placeholder can be replaced in place.
SocialProbeRun socialProbeRun(const std::string& script, std::vector<std::string> arguments) {
    vex::test::TempDir dir;
    const auto scriptFile = dir.path() / "script.txt";
    std::ofstream(scriptFile) << script;
    const auto news = dir.path() / "news.json";
    // Three pages, of which only the first carries a link, with a word after it so that the end of
    // the address has to be found.
    std::ofstream(news) << R"({"panels": [{"e": "Visit https://x.example/n now"}, {"e": "Two"}, {"e": "Three"}]})";
    for (std::string& argument : arguments) {
        // The news path is not known until the temporary folder exists, so callers write a marker
        // and it is exchanged here. Other values pass through unchanged.
        if (argument == "<news>")
            argument = news.string();
    }
    arguments.insert(arguments.end(),
                     {"--art", vex::test::artFixture("bundled").string(), "--player-data",
                      (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--script",
                      scriptFile.string()});
    std::ostringstream out;
    std::ostringstream err;
    SocialProbeRun run;
    run.status = hudprobe::run(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    art::ArtLibrary::reset();
    return run;
}

TEST(HudProbeSocialWindows, TheFriendsWindowCountsTheNewsFilesPagesAndTurnsThem) {
    // The first tap shows the news at page 1 of 3, and the two turns, set well apart, lead to
    // pages 2 and 3.
    const auto run = socialProbeRun("1 open friendsDialog\n2 tap newsButton\n10 tap arrowRight\n20 tap arrowRight\n",
                                    {"--news", "<news>", "--trace-art"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The closing quote and line break pin each number, so a "1" is not found in a "12". The total
    // is checked once, since turning pages does not change it.
    for (const char* line :
         {"2 text FriendsDialog.info$currentPanel \"1\"\n", "2 text FriendsDialog.info$totalPanel \"3\"\n",
          "10 text FriendsDialog.info$currentPanel \"2\"\n", "20 text FriendsDialog.info$currentPanel \"3\"\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

TEST(HudProbeSocialWindows, ATapOnANewsPageWithALinkOpensItOnce) {
    const auto run = socialProbeRun("1 open friendsDialog\n2 tap newsButton\n3 tap dailyNewsText\n",
                                    {"--news", "<news>", "--print-urls"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The address ends at the blank, so the word that follows it on the page is not part of what
    // gets opened.
    EXPECT_NE(run.out.find("3 url https://x.example/n\n"), std::string::npos) << run.out;
    // The first and the last match being the same place means exactly one address was printed, as
    // the check above has already found one.
    EXPECT_EQ(run.out.find(" url "), run.out.rfind(" url ")) << "one address only: " << run.out;
}

TEST(HudProbeSocialWindows, TheLeaderboardsAskOnlyAtTheRefreshTap) {
    const auto run = socialProbeRun("1 open leaderboardsDialog\n2 tap refresh\n", {"--print-sends"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("2 send getLeaderboardTopPlayersAndAlliances [false]\n"), std::string::npos) << run.out;
    // Opening the window at frame 1 must not ask the server; the request waits for the tap.
    EXPECT_EQ(run.out.find("1 send "), std::string::npos) << run.out;
}

TEST(HudProbeSocialWindows, TheSharedCardsPageOpensOnlyForAWebAddress) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The same tap on the same button is made with a web address and with a script address, so the
    // address alone decides the outcome.
    for (const Case& c : {Case{"https://x.example/p/1", true}, Case{"javascript:alert(1)", false}}) {
        SCOPED_TRACE(c.url);
        const auto run = socialProbeRun(std::string("1 open petShareCompleteDialog [\"") + c.url +
                                            "\", \"https://x.example/b/1\"]\n2 tap view\n",
                                        {"--social", "out", "--print-urls"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find("2 url " + std::string(c.url) + "\n") != std::string::npos, c.opened) << run.out;
        // Looks for an opened address of any kind, so a refused page cannot be replaced by the
        // dialog's second address, which is a web address itself.
        EXPECT_EQ(run.out.find(" url ") != std::string::npos, c.opened) << run.out;
    }
}

TEST(HudProbeSocialWindows, ABadSocialModeOrAMissingNewsFileIsRefused) {
    // An unknown mode has to fail the run instead of falling back to a default.
    EXPECT_NE(socialProbeRun("1 open friendsDialog\n", {"--social", "maybe"}).status, 0);
    // This path is not the marker, so it goes to the probe as written, and a news file that cannot
    // be read has to end in a failing status and not in an empty news page.
    EXPECT_NE(socialProbeRun("1 open friendsDialog\n", {"--news", "/nonexistent/news.json"}).status, 0);
}

} // namespace
