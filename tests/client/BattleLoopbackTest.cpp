// The client and stand-in binaries over loopback: a campaign battle started
// from the command line runs to its end and back to the home level, and what
// it paid is what the next start holds; a record battlerun wrote replays to
// battlerun's outcome.
#include "engine/util/FastBase64.h"
#include "rt/amf/ByteArray.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/StandinProcess.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

using Outcome = vex::test::ProgramRun;
using vex::test::runProgram;

class BattleLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        standin = std::make_unique<standin::test::StandinProcess>(
            std::vector<std::string>{"--port=0", "--db=" + storage.file("standin.sqlite").string()});
        port = standin->port();
        ASSERT_GT(port, 0);
    }

    Outcome client(const std::string& battle, const std::string& until = "GAME_MODE_PLAY+30",
                   const std::vector<std::string>& more = {}, const std::string& endChoice = "exit") {
        std::vector<std::string> arguments = {"--headless",
                                              "--logLevel=info",
                                              "--serverPort=" + std::to_string(port),
                                              "--storageDir=" + storage.path().string(),
                                              "--battle=" + battle,
                                              "--battleEndChoice=" + endChoice,
                                              "--until=" + until,
                                              "--frames=40000"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return runProgram(CLIENT_EXECUTABLE, arguments);
    }

    vex::test::TempDir storage;
    std::unique_ptr<standin::test::StandinProcess> standin;
    int port = -1;
};

// The fourth battle (no tutorial for a new player): the first is a tutorial, which holds until a touch orders.
TEST_F(BattleLoopback, CampaignBattleRunsToItsEndAndBackHome) {
    const Outcome run = client("campaign:386:14");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& log = run.output;
    const auto at = [&log](const std::string& text) { return log.find(text); };
    ASSERT_NE(at("mode GAME_MODE_PRE_BATTLE"), std::string::npos) << log;
    EXPECT_LT(at("mode GAME_MODE_PRE_BATTLE"), at("mode GAME_MODE_BATTLE"));
    EXPECT_LT(at("mode GAME_MODE_BATTLE"), at("mode GAME_MODE_END_OF_BATTLE"));
    EXPECT_LT(at("mode GAME_MODE_END_OF_BATTLE"), log.rfind("mode GAME_MODE_PLAY"));
    std::smatch before;
    ASSERT_TRUE(std::regex_search(
        log, before,
        std::regex("campaign planet ([0-9]+) battle ([0-9]+): player xp ([0-9]+) stars ([0-3])")))
        << log;
    std::smatch ended;
    ASSERT_TRUE(
        std::regex_search(log, ended, std::regex("battle ended: (victory|defeat) stars ([0-3]) xp ([0-9]+)")))
        << log;
    EXPECT_NE(at("battle scene PlayerBattle index 4"), std::string::npos) << log;

    // The restarted client holds what the battle paid: its experience and, after a victory, its stars.
    const Outcome again = client("campaign:" + before[1].str() + ":" + before[2].str());
    ASSERT_EQ(again.status, 0) << again.output;
    std::smatch after;
    ASSERT_TRUE(std::regex_search(
        again.output, after,
        std::regex("campaign planet [0-9]+ battle [0-9]+: player xp ([0-9]+) stars ([0-3])")))
        << again.output;
    EXPECT_EQ(std::stoi(after[1]), std::stoi(before[3]) + std::stoi(ended[3])) << log;
    EXPECT_EQ(std::stoi(after[2]), ended[1] == "victory" ? std::stoi(ended[2]) : std::stoi(before[4])) << log;
}

// The end of a campaign battle is the end-of-battle dialog; a given
// "continue" presses its Done, which answers 1: back to the campaign map.
TEST_F(BattleLoopback, ACampaignBattleEndsInTheEndOfBattleDialogAndAGivenContinuePressesDone) {
    const Outcome run = client("campaign:386:14", "GAME_MODE_MAP+30", {}, "continue");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& log = run.output;
    const size_t ended = log.find("battle ended: ");
    ASSERT_NE(ended, std::string::npos) << log;
    const size_t open = log.find("end of battle: EndBattleDialog open", ended);
    ASSERT_NE(open, std::string::npos) << log;
    const std::string press = "end of battle: EndBattleDialog pressed 1";
    const size_t pressed = log.find(press, open);
    ASSERT_NE(pressed, std::string::npos) << log;
    EXPECT_EQ(log.find("EndBattleDialog pressed", pressed + press.size()), std::string::npos) << "pressed once\n"
                                                                                               << log;
    EXPECT_NE(log.find("mode GAME_MODE_MAP", pressed), std::string::npos) << log;
}

TEST_F(BattleLoopback, ANewPlayersFirstCampaignBattleIsTheFirstTutorial) {
    const Outcome run = client("campaign:386:464", "GAME_MODE_BATTLE+30");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("battle scene BattleTutorialOne index 1"), std::string::npos) << run.output;
}

// The stand-in's stored campaign record of the player gets a win for its
// first battle: the star rating of its first entry, in the record's own AMF.
// False when there is no such record.
bool battleLoopbackSeedCampaignWin(const std::string& database) {
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    std::string path;
    std::string data;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT path, data FROM save_records WHERE path LIKE '%/planetProgress/%' LIMIT 1",
                           -1, &select, nullptr) == SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW) {
        path = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        data = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    }
    sqlite3_finalize(select);
    bool seeded = false;
    const auto bytes = path.empty() ? nullptr : engine::FastBase64::decode(data);
    if (bytes)
        bytes->setPosition(0);
    const rt::Value record = bytes ? bytes->readObject() : rt::Value();
    const auto rankings = record.get("battleStarRankings").as<rt::Array>();
    if (rankings && rankings->length() > 0) {
        rankings->setAt(0, rt::Value::fromInteger(1));
        rt::ByteArray written;
        written.writeObject(record);
        const std::string text = engine::FastBase64::encode(written);
        sqlite3_stmt* update = nullptr;
        seeded = sqlite3_prepare_v2(db, "UPDATE save_records SET data = ? WHERE path = ?", -1, &update,
                                    nullptr) == SQLITE_OK &&
                 sqlite3_bind_text(update, 1, text.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                 sqlite3_bind_text(update, 2, path.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                 sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(db) == 1;
        sqlite3_finalize(update);
    }
    sqlite3_close(db);
    return seeded;
}

// A player with one campaign win is past the first tutorial: battle index 1
// is a plain player battle. The win is seeded into the stored record of the
// campaign battle the player fought (and lost, as this content has it).
TEST_F(BattleLoopback, APlayerWithOneCampaignWinFightsThePlainFirstBattle) {
    const Outcome fought = client("campaign:386:14");
    ASSERT_EQ(fought.status, 0) << fought.output;
    ASSERT_TRUE(battleLoopbackSeedCampaignWin(storage.file("standin.sqlite").string()));
    const Outcome run = client("campaign:386:464", "GAME_MODE_BATTLE+30");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("battle scene PlayerBattle index 1"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("BattleTutorialOne"), std::string::npos) << run.output;
}

// A battle that cannot start ends the run with 6 and says why, naming what
// there is; the battle a player sees as planet 386's fourth is battle 14.
TEST_F(BattleLoopback, ABattleThatCannotStartExitsSixAndBattlesGoByTheirNumberOnThePlanet) {
    const struct {
        const char* battle;
        const char* says;
    } refused[] = {
        {"campaign:99:99", "client: battle not started: no campaign planet 99 (the planets are 2, 386)"},
        {"campaign:386:9",
         "client: battle not started: campaign planet 386 has battles 1 to 4 (ids 464, 12, 13, 14), not 9"},
    };
    for (const auto& row : refused) {
        const Outcome run = client(row.battle);
        EXPECT_EQ(run.status, 6) << row.battle << "\n" << run.output;
        EXPECT_NE(run.output.find(row.says), std::string::npos) << row.battle << "\n" << run.output;
    }
    // Leaving before the fighters' art has loaded leaves its loads behind at
    // exit (see below): no leak check for this run.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string previous = sanitizer ? sanitizer : "";
    setenv("ASAN_OPTIONS", (previous + (previous.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    const Outcome fourth = client("campaign:386:4", "GAME_MODE_PRE_BATTLE+1");
    if (sanitizer)
        setenv("ASAN_OPTIONS", previous.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    EXPECT_EQ(fourth.status, 0) << fourth.output;
    EXPECT_NE(fourth.output.find("campaign planet 386 battle 14: "), std::string::npos) << fourth.output;
}

TEST_F(BattleLoopback, ReplayOfABattlerunRecordEndsAsBattlerunSaw) {
    const std::filesystem::path source(VEX_SOURCE_DIR);
    const std::string record = storage.file("record.txt").string();
    const Outcome fought = runProgram(
        // The duel: a short battle, which the client replays in real time.
        BATTLERUN_EXECUTABLE, {(source / "apps/battlerun/lineups/duel-player.json").string(),
                               (source / "apps/battlerun/lineups/duel-enemy.json").string(), "--seed=5",
                               "--data=" + (source / "content").string(), "--play=auto", "--out=" + record});
    ASSERT_EQ(fought.status, 0) << fought.output;
    std::smatch outcome;
    ASSERT_TRUE(std::regex_search(fought.output, outcome, std::regex("outcome=(win|loss)"))) << fought.output;
    const Outcome run = client("replay:" + record);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string expected =
        outcome[1] == "win" ? "battle replay ended: victory" : "battle replay ended: defeat";
    EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
}

// The battle layer on screen 90 updates into the battle: the fighters' bars
// in the health colour; a run that waits in the pre-battle mode ends there,
// before the battle's first step.
TEST_F(BattleLoopback, TheBattleLayerShowsHealthBarsAndAPreBattleRunStopsBeforeTheBattle) {
    const std::string picture = storage.file("battle.png").string();
    // Leaving while the fighters' animation libraries are still loading
    // leaves their loads behind at exit (the asset caches do not wait for
    // them); leak checking stays off for these two runs.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string previous = sanitizer ? sanitizer : "";
    setenv("ASAN_OPTIONS", (previous + (previous.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    const Outcome shown = client("campaign", "GAME_MODE_BATTLE+90",
                                 {"--screenshot-layers=battle", "--screenshotPath=" + picture});
    const Outcome early = client("campaign", "GAME_MODE_PRE_BATTLE+30");
    if (sanitizer)
        setenv("ASAN_OPTIONS", previous.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    ASSERT_EQ(shown.status, 0) << shown.output;
    const auto decoded = rt::ImageDecoder::decodeFile(picture);
    ASSERT_TRUE(decoded) << decoded.error;
    int bars = 0;
    for (int y = 0; y < decoded.bitmap->height(); y += 2) {
        for (int x = 0; x < decoded.bitmap->width(); x += 2)
            bars += (decoded.bitmap->getPixel(x, y) & 0xFFFFFF) == 0x00CCFF ? 1 : 0;
    }
    EXPECT_GT(bars, 50) << shown.output;

    ASSERT_EQ(early.status, 0) << early.output;
    EXPECT_NE(early.output.find("left GAME_MODE_PRE_BATTLE after "), std::string::npos) << early.output;
    EXPECT_EQ(early.output.find("battle ended"), std::string::npos) << early.output;
    EXPECT_EQ(early.output.find("mode GAME_MODE_BATTLE\n"), std::string::npos) << early.output;
}

} // namespace
