// The client, session_probe and stand-in binaries over loopback: the
// client's own player, put into a matched alliance challenge through
// session_probe on its storage folder, presses the comm tower's challenge
// button; the run ends on the challenge screen with the map every client of
// that seed builds, its planets drawn over the star field.
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "standin/StandinProcess.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

// The home level's comm tower: as the bundled world has it, it
// offers the alliance buttons (no save edit).
constexpr int32_t kChallengeScreenCommTowerLuid = 9;
constexpr int64_t kChallengeScreenSeed = 12345;

using ChallengeScreenOutcome = vex::test::ProgramRun;

// Runs each statement on the database; false at the first that fails.
bool challengeScreenExec(const std::string& database, const std::vector<std::string>& statements) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(database.c_str(), &db) == SQLITE_OK;
    for (const std::string& statement : statements) {
        if (ok)
            ok = sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(db);
    return ok;
}

class ChallengeScreenStandin : public ::testing::Test {
protected:
    void SetUp() override {
        m_Standin = std::make_unique<standin::test::StandinProcess>(
            std::vector<std::string>{"--port=0", "--db=" + database()});
        m_Port = m_Standin->port();
        ASSERT_GT(m_Port, 0);
    }

    std::string database() const { return m_Server.file("standin.sqlite").string(); }

    // session_probe on the player kept in `storage`, one script.
    ChallengeScreenOutcome probe(const vex::test::TempDir& storage, const std::string& script) {
        const auto file = m_Server.write("script.txt", script);
        return vex::test::runProgram(SESSION_PROBE_EXECUTABLE,
                                  {"--serverPort=" + std::to_string(m_Port),
                                   "--storageDir=" + storage.path().string(), "--script=" + file.string()});
    }
    ChallengeScreenOutcome admin(const std::vector<std::string>& arguments) {
        std::vector<std::string> all{"admin", "--db=" + database()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return vex::test::runProgram(STANDIN_EXECUTABLE, all);
    }

    vex::test::TempDir m_Server;
    std::unique_ptr<standin::test::StandinProcess> m_Standin;
    int m_Port = -1;
};

TEST_F(ChallengeScreenStandin, TheCommTowersChallengeButtonShowsTheSeedsPlanetsOverTheStarField) {
    const vex::test::TempDir own;
    const vex::test::TempDir rival;
    // Two alliances of eight: each founder and seven stored members.
    const auto founded = probe(own, "name Ann\nalliance-found Wolves 0 0\n");
    ASSERT_EQ(founded.status, 0) << founded.output;
    const auto rivalFounded = probe(rival, "name Ben\nalliance-found Bears 0 0\n");
    ASSERT_EQ(rivalFounded.status, 0) << rivalFounded.output;
    std::smatch ids[2];
    ASSERT_TRUE(std::regex_search(founded.output, ids[0], std::regex("\nalliance ([0-9]+) rank 0")))
        << founded.output;
    ASSERT_TRUE(std::regex_search(rivalFounded.output, ids[1], std::regex("\nalliance ([0-9]+) rank 0")));
    const std::string alliances[2] = {ids[0][1].str(), ids[1][1].str()};
    std::vector<std::string> members;
    for (int member = 0; member < 14; ++member)
        members.push_back("INSERT INTO alliance_members (player_id, alliance_id, rank, points, joined, "
                          "request_text) VALUES (" +
                          std::to_string(900000 + member) + ", " + alliances[member % 2] + ", 4, 0, 0, '')");
    ASSERT_TRUE(challengeScreenExec(database(), members));

    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const auto event = admin({"challenge-event", "--register", std::to_string(now - 200), "--start",
                              std::to_string(now - 100), "--end", std::to_string(now + 86400)});
    ASSERT_EQ(event.status, 0) << event.output;
    const auto match = admin({"challenge-match", "--event", "1", "--alliances", alliances[0], alliances[1],
                              "--tier", "2", "--seed", std::to_string(kChallengeScreenSeed)});
    ASSERT_EQ(match.status, 0) << match.output;
    // The player sees the challenge begin once (its announcement) before the client runs.
    const auto seen = probe(own, "challenge\n");
    ASSERT_EQ(seen.status, 0) << seen.output;

    const std::string dataFile = std::string(VEX_BUILD_DIR) + "/cdn/assets/xml/globaldataios.sno";
    const auto dumped = vex::test::runProgram(
        DEFS_DUMP_EXECUTABLE, {dataFile, "--challenge-map", std::to_string(kChallengeScreenSeed), "16", "2"});
    ASSERT_EQ(dumped.status, 0) << dumped.output;
    std::smatch checksum;
    ASSERT_TRUE(std::regex_search(dumped.output, checksum, std::regex("ChallengeMap checksum: -?[0-9]+")))
        << dumped.output;

    // Only the display's own layers in the picture: the stand-in dialogs
    // over the map (the challenge HUD, the map's tutorial) are left out.
    const std::string picture = m_Server.file("map.png").string();
    const auto run = vex::test::runProgram(
        CLIENT_EXECUTABLE,
        {"--headless", "--logLevel=info", "--serverPort=" + std::to_string(m_Port),
         "--storageDir=" + own.path().string(), "--until=GAME_MODE_CHALLENGE_MAP+120", "--frames=3000",
         "--inject=select=" + std::to_string(kChallengeScreenCommTowerLuid) +
             "@GAME_MODE_PLAY+60,click=AllianceChallengePlayButtonMC@GAME_MODE_PLAY+90",
         "--screenshot-layers=background,playfield,challengeLayer", "--screenshotPath=" + picture});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& log = run.output;
    const size_t clicked = log.find("inject click=AllianceChallengePlayButtonMC");
    ASSERT_NE(clicked, std::string::npos) << log;
    EXPECT_EQ(log.find("click: no button", clicked), std::string::npos) << log;
    const size_t entered = log.find("mode GAME_MODE_CHALLENGE_MAP", clicked);
    ASSERT_NE(entered, std::string::npos) << log;
    // The run ends in that mode, never leaving it.
    EXPECT_EQ(log.find("ClientRun: mode ", entered + 1), std::string::npos) << log;
    EXPECT_NE(log.find("ClientRun: done after ", entered), std::string::npos) << log;
    EXPECT_NE(log.find(checksum[0].str()), std::string::npos) << checksum[0] << "\n" << log;

    const auto decoded = rt::ImageDecoder::decodeFile(picture);
    ASSERT_TRUE(decoded) << decoded.error;
    // The star field is dark, the home world's sky light blue; the planets
    // (and their stars) are the map's only colours not blue.
    int dark = 0;
    int sky = 0;
    int planets = 0;
    int samples = 0;
    for (int y = 0; y < decoded.bitmap->height(); y += 2) {
        for (int x = 0; x < decoded.bitmap->width(); x += 2) {
            const uint32_t pixel = decoded.bitmap->getPixel(x, y);
            const int r = static_cast<int>(pixel >> 16 & 0xFF);
            const int g = static_cast<int>(pixel >> 8 & 0xFF);
            const int b = static_cast<int>(pixel & 0xFF);
            ++samples;
            dark += std::max({r, g, b}) < 70 ? 1 : 0;
            sky += b > 180 && g > 140 ? 1 : 0;
            planets += std::max(r, g) > b + 30 && std::max({r, g, b}) > 80 ? 1 : 0;
        }
    }
    const std::string counts = "dark " + std::to_string(dark) + " sky " + std::to_string(sky) + " planets " +
                               std::to_string(planets) + " of " + std::to_string(samples);
    EXPECT_GT(dark * 2, samples) << counts;
    EXPECT_LT(sky * 100, samples) << counts;
    EXPECT_GT(planets, 500) << counts;
}

} // namespace
