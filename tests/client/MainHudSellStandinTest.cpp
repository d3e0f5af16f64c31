// The built client and stand-in over loopback with a fresh database: what the
// server and the next start keep of a sale and of a declined boost. The tile
// is selected and the buttons clicked by shortcut, since the record is what
// these check; the player's way to both is tests/journeys/sell-a-decoration
// and decline-a-boost. A sold lamp's lunar and its absence are what the next
// start loads, and the server kept the sale's statistics event; a declined
// quantum boost sends no spending.
#include "standin/StandinProcess.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

// The lamp at luid 19 of the home level, sold back at a quarter of 250.
constexpr const char* kMainHudSellLamp = "19";
constexpr int kMainHudSellPrice = 62;

struct MainHudSellRun {
    int status = -1;
    std::string log;
};

// A new player first picks a starter: the introduction's Done, then the preselected kind confirmed.
constexpr const char* kMainHudPickStarter = "click=DoneButtonMC@GAME_MODE_PLAY+5,click=ConfirmButtonMC@GAME_MODE_PLAY+25";

class MainHudSellStandin : public ::testing::Test {
protected:
    void SetUp() override {
        m_Standin = std::make_unique<standin::test::StandinProcess>(std::vector<std::string>{
            "--port=0", "--db=" + m_Folder.file("standin.sqlite").string(), "--test-hooks"});
        m_Port = m_Standin->port();
        ASSERT_GT(m_Port, 0);
    }

    // One client run to its end, stdout and stderr in one file.
    MainHudSellRun client(const std::string& until, const std::string& inject) {
        const vex::test::ProgramRun ran =
            vex::test::runProgram(CLIENT_EXECUTABLE, {"--headless", "--logLevel=debug",
                                                      "--serverPort=" + std::to_string(m_Port),
                                                      "--storageDir=" + m_Storage.path().string(),
                                                      "--until=" + until, "--inject=" + inject});
        return {ran.status, ran.output};
    }

    // The values of every statistics event with that id the server was handed, in order.
    std::vector<std::vector<std::string>> statEvents(int eventId) const {
        httplib::Client hooks("127.0.0.1", m_Port);
        const auto result = hooks.Get("/__standin/log");
        std::vector<std::vector<std::string>> events;
        if (!result)
            return events;
        for (const auto& entry : nlohmann::json::parse(result->body)) {
            if (entry.value("service", "") != "statEvent")
                continue;
            for (const auto& event : entry["params"]) {
                if (!event.is_object() || event.value("eventID", 0) != eventId)
                    continue;
                std::vector<std::string> values;
                for (const auto& stat : event["stats"])
                    values.push_back(stat.value("val", ""));
                events.push_back(std::move(values));
            }
        }
        return events;
    }

    static int loadedTiles(const std::string& log) {
        std::smatch loaded;
        return std::regex_search(log, loaded, std::regex("level 244 loaded: ([0-9]+) tiles"))
                   ? std::stoi(loaded[1])
                   : -1;
    }

    vex::test::TempDir m_Folder;
    vex::test::TempDir m_Storage;
    std::unique_ptr<standin::test::StandinProcess> m_Standin;
    int m_Port = -1;
};

// "load_game_profile" (19) opens with the lunar balance; "coin_gain" (4) is
// source, amount, balance before.
TEST_F(MainHudSellStandin, ASoldDecorationPaysItsQuarterAndStaysGoneAfterARestart) {
    const std::string lamp = kMainHudSellLamp;
    const MainHudSellRun sold =
        client("GAME_MODE_PLAY+65", std::string(kMainHudPickStarter) + ",select=" + lamp +
                                        "@GAME_MODE_PLAY+40,click=SellTileButtonMC@GAME_MODE_PLAY+45,"
                                        "answer=1@GAME_MODE_PLAY+50");
    ASSERT_EQ(sold.status, 0) << sold.log;
    EXPECT_EQ(sold.log.find("WARNING ClientRun"), std::string::npos) << sold.log;
    const auto profiles = statEvents(19);
    ASSERT_EQ(profiles.size(), 1u);
    ASSERT_FALSE(profiles[0].empty());
    const int before = std::stoi(profiles[0][0]);
    const auto gains = statEvents(4);
    ASSERT_EQ(gains.size(), 1u) << sold.log;
    ASSERT_GE(gains[0].size(), 3u);
    EXPECT_EQ(gains[0][0], "sell tile");
    EXPECT_EQ(gains[0][1], std::to_string(kMainHudSellPrice));
    EXPECT_EQ(gains[0][2], std::to_string(before));

    const MainHudSellRun again = client("GAME_MODE_PLAY+10", "select=" + lamp + "@GAME_MODE_PLAY+5");
    ASSERT_EQ(again.status, 0) << again.log;
    const auto later = statEvents(19);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(std::stoi(later[1][0]), before + kMainHudSellPrice);
    EXPECT_EQ(loadedTiles(again.log), loadedTiles(sold.log) - 1) << again.log;
    EXPECT_NE(again.log.find("select: no tile " + lamp), std::string::npos) << again.log;
}

// The quantum lunar booster at luid 8 of the home level; its boost costs 500
// lunar, which an accepted confirmation spends at once ("coin_spend", 5).
constexpr const char* kMainHudQuantumBooster = "8";

// The confirmation opens at PLAY+45 and slides in; its buttons take a press
// once it is in place (about 8 frames on the client's fixed clock), so the
// decline comes at PLAY+65, and a press the dialog did not take fails here.
TEST_F(MainHudSellStandin, ADeclinedQuantumBoostPaysNothing) {
    const std::string booster = kMainHudQuantumBooster;
    const MainHudSellRun declined =
        client("GAME_MODE_PLAY+80", std::string(kMainHudPickStarter) + ",select=" + booster +
                                        "@GAME_MODE_PLAY+40,click=SuperChargeButtonMC@GAME_MODE_PLAY+45,"
                                        "click=CancelButtonMC@GAME_MODE_PLAY+65");
    ASSERT_EQ(declined.status, 0) << declined.log;
    ASSERT_NE(declined.log.find("inject click=CancelButtonMC"), std::string::npos) << declined.log;
    EXPECT_EQ(declined.log.find("click: SuperChargeButtonMC is"), std::string::npos)
        << "the boost's confirmation did not open:\n" << declined.log;
    EXPECT_EQ(declined.log.find("click: CancelButtonMC is"), std::string::npos)
        << "the confirmation did not take the decline at PLAY+65:\n" << declined.log;
    EXPECT_EQ(declined.log.find("WARNING ClientRun"), std::string::npos) << declined.log;
    EXPECT_TRUE(statEvents(5).empty()) << "the decline spent nothing";
    const auto profiles = statEvents(19);
    ASSERT_EQ(profiles.size(), 1u);
    ASSERT_FALSE(profiles[0].empty());
    EXPECT_EQ(profiles[0][0], "1000") << "a new player's lunar";

    const MainHudSellRun again = client("GAME_MODE_PLAY+5", "");
    ASSERT_EQ(again.status, 0) << again.log;
    const auto later = statEvents(19);
    ASSERT_EQ(later.size(), 2u);
    ASSERT_FALSE(later[1].empty());
    EXPECT_EQ(later[1][0], "1000") << "the decline kept every coin";
}

} // namespace
