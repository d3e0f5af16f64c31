// The raid dialogs as hud_probe runs them over the bundled art: the report of
// raids suffered while away sums their medal changes, and a revenge from the
// battle log asks the server about the attacker only for a party that can
// fight, showing the server's answer.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "formats/json/JSON.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Overwrites out and err and hands back the probe's status. The art library is process-wide, so it
// is reset after each run, and the next run loads its own; the texts are copied out first and stay
// valid.
int raidProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// Writes the script into the caller's folder and names it in the arguments, so the folder has to
// live until the probe has run. The fixture picks the stored player. Six frames are enough for
// these scripts, whose last step is at frame 3. Tests append their own flags to the returned list.
std::vector<std::string> raidProbeBase(const char* fixture, const vex::test::TempDir& folder,
                                       const std::string& script) {
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << script;
    return {"--art",    vex::test::artFixture("bundled").string(),
            "--player-data", (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / fixture).string(),
            "--script", path.string(),
            "--frames", "6"};
}

// Takes the expected wording from the bundled English texts, so a test names a message key and
// keeps working when the wording is edited. The file is read and parsed again on each call.
std::string englishOf(const std::string& key) {
    std::ifstream file(vex::test::bundledContentFolder() / "texts" / "en.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return formats::json::JSON::decode(text).get("messages").get(key).toString();
}

// Compares whole lines, so "2 send checkPvp [77]" is not found inside "12 send checkPvp [77]", as
// a plain search of the output would do.
bool hasLine(const std::string& out, const std::string& line) {
    std::istringstream stream(out);
    std::string each;
    while (std::getline(stream, each))
        if (each == line)
            return true;
    return false;
}

// A log entry of player 42 (attacking or defending) against 77.
std::string raidEntry(int battle, bool attacking, int medals, int rating) {
    // Only the two ids swap with the role; player 42 is in the entry either way. Both sides get
    // the same medals, so an entry has no medal gap between attacker and defender.
    return "{\"$battleLog\": {\"battleId\": " + std::to_string(battle) + ", \"battleType\": 1, \"attackerId\": " +
           (attacking ? "42" : "77") + ", \"defenderId\": " + (attacking ? "77" : "42") +
           ", \"attackerMedals\": " + std::to_string(medals) + ", \"defenderMedals\": " + std::to_string(medals) +
           ", \"starRating\": " + std::to_string(rating) + "}}";
}

TEST(HudProbeRaid, TheReportSumsTheMedalChangesOfItsRecords) {
    const struct {
        const char* what;
        std::string records;
        const char* total;
    } cases[] = {
        // +12, -18, +24, -10.
        {"four raids",
         raidEntry(1, true, 1000, 1) + ", " + raidEntry(2, false, 1000, 3) + ", " + raidEntry(3, false, 1000, 0) +
             ", " + raidEntry(4, false, 10, 7),
         "8"},
        {"none", "", "0"},
    };
    // The first case adds up to 12 - 18 + 24 - 10 = 8, mixing attacks and defences so that a wrong
    // sign on either side changes the total. The second makes sure that no raids give "0" and not
    // an empty text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vex::test::TempDir folder;
        // The outer brackets hold the dialog's arguments and the inner ones are its single
        // argument, the list of records. With no records this becomes [[]], an empty list, which
        // is still an argument.
        auto arguments = raidProbeBase("load.amf", folder, "1 open loginBattleReportDialog [[" + c.records + "]]\n");
        arguments.emplace_back("--tree");
        std::string out;
        std::string err;
        ASSERT_EQ(raidProbeRun(arguments, out, err), 0) << err;
        // The quotes on both sides pin the whole number, so "18" or "80" would not pass for "8".
        EXPECT_NE(out.find("info$totalMedals = \"" + std::string(c.total) + "\""), std::string::npos) << out;
    }
}

TEST(HudProbeRaid, ARevengeAsksTheServerOnlyForAPartyThatCanFight) {
    // The sent flag steers both the script, which replies only when a check went out, and the
    // expectation on the send line.
    const struct {
        const char* fixture;
        bool sent;
        const char* title;
    } cases[] = {
        // The stored player of raider.amf has three fit beasts; load.amf's are all busy in buildings.
        {"raider.amf", true, "check_pvp_playing_title"},
        {"load.amf", false, "infodialog_18_title"},
    };
    // The battle log must be open before the revenge, hence frames 1 and 2. The 77 is the attacker
    // that the check has to name.
    const std::string revenge = "1 open inboxDialog [null, 1]\n2 revenge 7 77\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        vex::test::TempDir folder;
        // The server's answer comes only to a check that was sent.
        auto arguments =
            raidProbeBase(c.fixture, folder, revenge + (c.sent ? "3 reply checkPvp [null, 2]\n" : ""));
        // Sends are printed for the check on the request, and the art trace supplies the text
        // lines in which the dialog's title is looked up.
        for (const char* more : {"--print-sends", "--trace-art", "--set", "fuel=100"})
            arguments.emplace_back(more);
        std::string out;
        std::string err;
        ASSERT_EQ(raidProbeRun(arguments, out, err), 0) << err;
        // Works both ways: the line has to be there for raider.amf and must be missing for
        // load.amf, where the party stops the revenge before the server is asked.
        EXPECT_EQ(hasLine(out, "2 send checkPvp [77]"), c.sent) << out;
        // The search leaves out the frame number, because the answered dialog waits for the reply
        // at frame 3 and the refusal does not.
        EXPECT_NE(out.find(" text InfoDialog.info$infoTitle \"" + englishOf(c.title) + "\""), std::string::npos)
            << out;
    }
}

TEST(HudProbeRaid, ARevengeWithoutABattleLogOpenIsRefused) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    EXPECT_NE(raidProbeRun(raidProbeBase("raider.amf", folder, "1 revenge 7 77\n"), out, err), 0);
    // The message has to name the dialog that was not open, so that whoever wrote the script can
    // tell which step is lacking.
    EXPECT_NE(err.find("inboxDialog"), std::string::npos) << err;
}

} // namespace
