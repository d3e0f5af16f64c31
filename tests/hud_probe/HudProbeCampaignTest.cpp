// hud_probe's campaign screen on the stored player of the load fixture over
// the test art: --ratings, --print-campaign and the script's "mission", the
// name objects {"$planet"} and {"$battle"}, and the screen's buttons as a
// player presses them (--print-dialogs shows what they open).

#include "hud_probe/HudProbe.h"
#include "hud_probe/HudProbeCampaign.h"
#include "hud_probe/HudProbeNames.h"
#include "hud_probe/HudProbePlayer.h"

#include "art/ArtLibrary.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "formats/json/JSON.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int campaignProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

std::string campaignProbeReply() {
    return (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
}

std::string campaignProbeScript(const vex::test::TempDir& folder, const std::string& text) {
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << text;
    return path.string();
}

std::vector<std::string> campaignProbeLines(const std::string& out, const std::vector<std::string>& prefixes) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        for (const std::string& prefix : prefixes) {
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line);
                break;
            }
        }
    }
    return lines;
}

// The mission map as the player sees it: planet 386 opened on its first
// mission without stars, a press on mission 12 selects it (full size, the
// others three quarters), the locked mission 14 answers nothing, and the
// back key leaves the planet, announced once.
TEST(HudProbeCampaign, TheMissionMapIsPrintedAsItChangesAndTheBackKeyLeavesThePlanet) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    ASSERT_EQ(
        campaignProbeRun({"--input", "--art", vex::test::artFixture("hud_test").string(), "--player-data",
                          campaignProbeReply(), "--ratings", "386:464=7,12=3,13=0", "--print-campaign",
                          "--print-events", "NoBattleSelected", "--script",
                          campaignProbeScript(folder, "1 open campaignHud [{\"$planet\": 386}, null, false]\n"
                                                      "3 mission 12\n4 mission 14\n5 key 0 0 27\n")},
                         out, err),
        0)
        << err;
    const std::vector<std::string> frame1 = {
        "frame 1 map shown planet 386 selected 13 stars 000 runes -",
        "mission 464 rating 7 at -250 -256 size 80 60 scale 0.75 frame none locked 0",
        "mission 12 rating 3 at -180 -226 size 80 60 scale 0.75 frame none locked 0",
        "mission 13 rating 0 at -130 -271 size 80 60 scale 1 frame selected locked 0",
        "mission 14 rating -1 at -60 -206 size 80 60 scale 0.75 frame none locked 1",
    };
    const std::vector<std::string> frame3 = {
        "frame 3 map shown planet 386 selected 12 stars 110 runes -",
        "mission 464 rating 7 at -250 -256 size 80 60 scale 0.75 frame none locked 0",
        "mission 12 rating 3 at -190 -241 size 80 60 scale 1 frame selected locked 0",
        "mission 13 rating 0 at -120 -256 size 80 60 scale 0.75 frame none locked 0",
        "mission 14 rating -1 at -60 -206 size 80 60 scale 0.75 frame none locked 1",
    };
    std::vector<std::string> expected = frame1;
    expected.insert(expected.end(), frame3.begin(), frame3.end());
    expected.push_back("5 event NoBattleSelected stage");
    expected.push_back("frame 5 map hidden planet 386 selected 12 stars 110 runes -");
    EXPECT_EQ(campaignProbeLines(out, {"frame ", "mission ", "5 event"}), expected) << out;
}

// The ratings are the player's progress alone; a malformed entry, or a
// planet or battle the campaign does not have, is refused with its name.
TEST(HudProbeCampaign, RatingsAreParsedStrictlyAndNameWhatTheyRefuse) {
    const auto ratings = hudprobe::parseProbeRatings("1:11=7,12=3,2:21=0");
    ASSERT_EQ(ratings.size(), 3u);
    EXPECT_EQ(ratings[1].planet, 1);
    EXPECT_EQ(ratings[1].battle, 12);
    EXPECT_EQ(ratings[1].bits, 3);
    EXPECT_EQ(ratings[2].planet, 2);
    for (const char* bad : {"11=7", "1:11", "1:11=8", "1:11=-1", "1:x=1", "", "1:11=2147483648"})
        EXPECT_THROW(hudprobe::parseProbeRatings(bad), std::runtime_error) << bad;

    std::string out;
    std::string err;
    EXPECT_EQ(campaignProbeRun({"--player-data", campaignProbeReply(), "--ratings", "99:11=1", "--print-campaign"},
                               out, err),
              1);
    EXPECT_NE(err.find("no campaign planet 99"), std::string::npos) << err;
    EXPECT_EQ(campaignProbeRun({"--ratings", "1:11=1", "--print-campaign"}, out, err), 1);
    EXPECT_NE(err.find("--ratings want --player-data"), std::string::npos) << err;
}

// {"$planet": id} and {"$battle": id} are the campaign's definitions and print back by name.
TEST(HudProbeCampaign, PlanetAndBattleNameObjectsAreTheCampaignsDefinitions) {
    const hudprobe::ProbePlayerSession session(campaignProbeReply(), {}, std::nullopt);
    const auto planet = hudprobe::resolveProbeNames(formats::json::JSON::decode(R"({"$planet": 386})"))
                            .as<engine::CampaignPlanetTag>();
    ASSERT_TRUE(planet);
    EXPECT_EQ(planet->id, 386);
    const rt::Value battle = hudprobe::resolveProbeNames(formats::json::JSON::decode(R"({"$battle": 12})"));
    ASSERT_TRUE(battle.as<engine::CampaignBattleTag>());
    const auto name = hudprobe::probeNameOf(battle);
    ASSERT_TRUE(name);
    EXPECT_EQ(formats::json::JSON::encode(*name), R"({"$battle":12})");
    EXPECT_THROW(hudprobe::resolveProbeNames(formats::json::JSON::decode(R"({"$planet": 999})")),
                 std::runtime_error);
}

// The screen's buttons as a player presses them, for the stored player (no
// name yet, the last tutorial not done): the attack asks for a name first,
// the battle log opens the inbox on its default tab, the party button is off.
TEST(HudProbeCampaign, TheScreensButtonsOpenTheNameDialogAndTheInboxAndThePartyWaits) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    ASSERT_EQ(campaignProbeRun({"--input", "--art", vex::test::artFixture("bundled").string(), "--player-data",
                                campaignProbeReply(), "--set", "level=30", "--print-dialogs", "--script",
                                campaignProbeScript(folder, "1 open campaignHud [null, null, false]\n"
                                                            "2 tap PvPAttackButtonMC\n3 close-active\n"
                                                            "40 tap BattleLogButtonMC\n41 close-active\n"
                                                            "80 tap createPartyButton\n")},
                               out, err),
              0)
        << err;
    EXPECT_EQ(campaignProbeLines(out, {"frame 2 ", "frame 40 ", "80 tap", "dialog InboxDialog"}),
              (std::vector<std::string>{"frame 2 layer CampaignHud backdrop SetPlayerNameDialog* cover off held -",
                                        // The battle log's list shows its loading indicator while it loads.
                                        "frame 40 layer CampaignHud InboxDialog* backdrop CourtesyLoadingDialog cover off held -",
                                        "dialog InboxDialog flags 36",
                                        "80 tap: createPartyButton is disabled"}))
        << out;
}

// The attack button by the player's level: open, it shows without the lock
// text (and without "new", this player has fought others); locked, it is
// hidden with the disabled look and the lock text and its background show.
TEST(HudProbeCampaign, TheAttackButtonShowsOrGivesWayToTheLockTextByLevel) {
    vex::test::TempDir folder;
    const std::string script = campaignProbeScript(folder, "1 open campaignHud [null, null, false]\n");
    for (const bool open : {true, false}) {
        std::string out;
        std::string err;
        ASSERT_EQ(campaignProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                                    campaignProbeReply(), "--set", open ? "level=30" : "level=1", "--script",
                                    script, "--frames", "2", "--tree", "--geometry"},
                                   out, err),
                  0)
            << err;
        std::vector<std::string> lines;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        const auto hidden = [](const std::string& line) { return line.ends_with(" hidden"); };
        bool sawButton = false;
        for (size_t index = 1; index < lines.size(); ++index) {
            if (lines[index].find("clip newObject") != std::string::npos) {
                sawButton = true;
                const std::string& button = lines[index - 1];
                EXPECT_NE(button.find("ButtonElement campaignHud."), std::string::npos) << button;
                EXPECT_EQ(hidden(button), !open) << button;
                EXPECT_EQ(button.find(" matrix ") != std::string::npos, !open) << button;
                EXPECT_TRUE(hidden(lines[index])) << lines[index];
            }
            if (lines[index].find("campaignHud.unlockText") != std::string::npos ||
                lines[index].find("campaignHud.unlockBg") != std::string::npos)
                EXPECT_EQ(hidden(lines[index]), open) << lines[index];
        }
        EXPECT_TRUE(sawButton) << out;
    }
}

} // namespace
