// The whole client, in-process and headless, against a stand-in server of the
// test's own: the first start reaches play on the home level, the second is a
// returning player, and recovery, uncaught errors and a lost GPU context end
// as they should.

#include "session_probe/SessionProbe.h"

#include "game/session/Game.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "standin/Database.h"
#include "standin/Server.h"
#include "standin/ServerOptions.h"
#include "standin/Statement.h"
#include "support/TempDir.h"

#ifdef VEX_SANITIZER_RUNTIME
#include <sanitizer/lsan_interface.h>
#endif
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class SessionProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Config::instance().reset();
        rt::Log::reset();
        rt::Log::setConsoleOutput(false);
        rt::Log::setLevel(rt::LogLevel::Debug);
        m_MainThread = std::this_thread::get_id();
        rt::Log::setSink([this](rt::LogLevel, std::string_view channel, std::string_view message) {
            // The game's frame count, read on the thread the game runs on only.
            const auto& game = std::this_thread::get_id() == m_MainThread ? game::Game::getInstance() : nullptr;
            const std::lock_guard lock(m_Mutex);
            m_Lines.push_back(std::string(channel) + ": " + std::string(message));
            m_LineFrames.push_back(game ? game->getFrameNum() : -1);
        });
        standin::ServerOptions options(serverFolder.file("standin.db"), VEX_SESSION_PROBE_TEST_CDN, true);
        server = std::make_unique<standin::Server>(std::move(options));
        ASSERT_GT(server->start(0), 0);
    }
    void TearDown() override {
        server->stop();
        rt::Log::reset();
        rt::Config::instance().reset();
    }

    int run(std::vector<std::string> arguments) {
        {
            const std::lock_guard lock(m_Mutex);
            m_Lines.clear();
            m_LineFrames.clear();
        }
        rt::Config::instance().reset();
        arguments.push_back("--serverPort=" + std::to_string(server->port()));
        arguments.push_back("--storageDir=" + storage.path().string());
        return sessionprobe::run(arguments);
    }
    std::vector<std::string> linesWith(std::string_view part) {
        const std::lock_guard lock(m_Mutex);
        std::vector<std::string> found;
        for (const std::string& line : m_Lines)
            if (line.find(part) != std::string::npos)
                found.push_back(line);
        return found;
    }
    // The game's frame count when each line holding `part` was logged.
    std::vector<int32_t> framesOf(std::string_view part) {
        const std::lock_guard lock(m_Mutex);
        std::vector<int32_t> frames;
        for (size_t i = 0; i < m_Lines.size(); ++i)
            if (m_Lines[i].find(part) != std::string::npos)
                frames.push_back(m_LineFrames[i]);
        return frames;
    }
    std::string allLog() {
        const std::lock_guard lock(m_Mutex);
        std::string text;
        for (const std::string& line : m_Lines)
            text += line + "\n";
        return text;
    }
    // How often the server was handed a transaction of that service.
    int served(const std::string& service) {
        httplib::Client hooks("127.0.0.1", server->port());
        auto result = hooks.Get("/__standin/log");
        if (!result)
            return -1;
        int count = 0;
        for (const auto& entry : nlohmann::json::parse(result->body))
            count += entry.value("service", "") == service ? 1 : 0;
        return count;
    }
    // The "step_name" values of the "load_step" statistics the server was sent, in order.
    std::vector<std::string> loadSteps() {
        httplib::Client hooks("127.0.0.1", server->port());
        auto result = hooks.Get("/__standin/log");
        std::vector<std::string> steps;
        if (!result)
            return steps;
        for (const auto& entry : nlohmann::json::parse(result->body)) {
            if (entry.value("service", "") != "statEvent")
                continue;
            // "load_step" is the statistics table's event 18; its one value is the step's name.
            for (const auto& event : entry["params"]) {
                if (event.is_object() && event.value("eventID", 0) == 18 && !event["stats"].empty())
                    steps.push_back(event["stats"][0].value("val", ""));
            }
        }
        return steps;
    }
    std::string servedLog() {
        httplib::Client hooks("127.0.0.1", server->port());
        auto result = hooks.Get("/__standin/log");
        return result ? result->body.substr(0, 6000) : std::string("no log");
    }
    void script(const nlohmann::json& fault) {
        httplib::Client hooks("127.0.0.1", server->port());
        auto result = hooks.Post("/__standin/script", fault.dump(), "application/json");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << result->body;
    }
    std::vector<std::string> issues() {
        std::string error;
        auto database = standin::Database::open(serverFolder.file("standin.db"), &error);
        std::vector<std::string> found;
        if (!database)
            return found;
        standin::Statement row = database->query("SELECT issue_msg FROM issues");
        while (row.step())
            found.push_back(row.columnText(0));
        return found;
    }

    vex::test::TempDir storage;
    vex::test::TempDir serverFolder;
    std::unique_ptr<standin::Server> server;

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
    std::vector<int32_t> m_LineFrames;
    std::thread::id m_MainThread;
};

TEST_F(SessionProbeTest, FirstStartReachesPlayOnTheHomeLevelAndTheSecondIsAReturningPlayer) {
    ASSERT_EQ(run({"--until=GAME_MODE_PLAY+30"}), 0) << allLog();
    std::vector<std::string> modes;
    for (const std::string& line : linesWith("ClientRun: mode "))
        modes.push_back(line.substr(line.find("mode ") + 5));
    EXPECT_EQ(modes, (std::vector<std::string>{"GAME_MODE_INIT", "GAME_MODE_INITING", "GAME_MODE_LOAD",
                                               "GAME_MODE_LOADING0", "GAME_MODE_LOADING1", "GAME_MODE_LOADING2",
                                               "GAME_MODE_LOADING3", "GAME_MODE_LOADING4", "GAME_MODE_LOADING5",
                                               "GAME_MODE_LOADING6", "GAME_MODE_LOADING7", "GAME_MODE_LOADING8",
                                               "GAME_MODE_LOADING9", "GAME_MODE_LOADING10", "GAME_MODE_PLAY"}));
    const auto loaded = linesWith("level 244 loaded: ");
    ASSERT_EQ(loaded.size(), 1u) << allLog();
    // Every tile of the home level's source is on the playfield (a first
    // player has built nothing yet).
    std::ifstream source(std::string(VEX_SESSION_PROBE_TEST_CONTENT) + "/levels/home_world.json");
    const size_t tiles = nlohmann::json::parse(source).at("tiles").size();
    EXPECT_NE(loaded[0].find("loaded: " + std::to_string(tiles) + " tiles"), std::string::npos) << loaded[0];
    EXPECT_TRUE(linesWith("Previous app version").empty());
    // The level load's home-world steps ran the manager, not the logging default.
    EXPECT_TRUE(linesWith("GameServices: HomeworldManager.").empty()) << allLog();

    ASSERT_EQ(run({"--until=GAME_MODE_PLAY+5"}), 0) << allLog();
    EXPECT_EQ(linesWith("Previous app version").size(), 1u);
    EXPECT_EQ(linesWith("level 244 loaded: "), loaded);
}

TEST_F(SessionProbeTest, ANewPlayersStartUpWaitsOnTheFirstTimeLoadingScreen) {
    ASSERT_EQ(run({"--until=GAME_MODE_PLAY+5"}), 0) << allLog();
    EXPECT_EQ(
        linesWith("HudCreationManager: loading screen "),
        (std::vector<std::string>{
            "HudCreationManager: HudCreationManager: loading screen FirstTimePlayerInitialLoadingScreen"}))
        << allLog();
    // The step waits for the screen's last tip, which waits for the tips.
    const std::string log = allLog();
    const auto tips = log.find("Init Completed: TipsManager ");
    const auto waited = log.find("Init Completed: WaitForLoadingScreen ");
    ASSERT_NE(tips, std::string::npos) << log;
    ASSERT_NE(waited, std::string::npos) << log;
    EXPECT_LT(tips, waited);

    // A returning player gets the plain screen and no wait.
    ASSERT_EQ(run({"--until=GAME_MODE_PLAY+5"}), 0) << allLog();
    EXPECT_EQ(
        linesWith("HudCreationManager: loading screen "),
        (std::vector<std::string>{"HudCreationManager: HudCreationManager: loading screen LoadingScreen"}))
        << allLog();
    EXPECT_TRUE(linesWith("Init Completed: WaitForLoadingScreen ").empty());
}

TEST_F(SessionProbeTest, AReloadInPlayResumesTheSessionAndLoadsThePlayerAgain) {
    ASSERT_EQ(run({"--until=GAME_MODE_PLAY+40", "--inject=reload@GAME_MODE_PLAY+10"}), 0) << allLog();
    EXPECT_FALSE(linesWith("PlatformManager.resumeSessionStart").empty()) << allLog();
    EXPECT_EQ(served("io2LoadMain"), 2);
    EXPECT_EQ(linesWith("ClientRun: mode GAME_MODE_PLAY").size(), 2u);
    // The old main player let go of its saved state before the new one loaded.
    EXPECT_EQ(linesWith("Reload save data").size(), 1u) << allLog();
}

TEST_F(SessionProbeTest, AnUncaughtErrorIsReportedAndEndsTheRun) {
    EXPECT_EQ(run({"--until=GAME_MODE_PLAY+40", "--inject=throw@GAME_MODE_PLAY+5", "--uncaughtExitWaitMs=200"}), 1)
        << allLog();
    const auto sent = issues();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "Error:"), sent.end());
    EXPECT_TRUE(linesWith("unanswered after").empty());
}

TEST_F(SessionProbeTest, AnUnansweredReportEndsTheRunAfterTheWait) {
    script({{"service", "logIssue"}, {"action", "drop"}, {"count", 5}});
    EXPECT_EQ(run({"--until=GAME_MODE_PLAY+40", "--inject=throw@GAME_MODE_PLAY+5", "--uncaughtExitWaitMs=200"}), 1)
        << allLog();
    EXPECT_EQ(linesWith("uncaught error report unanswered after 200 ms").size(), 1u) << allLog();
}

TEST_F(SessionProbeTest, ALostContextGoesOnToPlay) {
    EXPECT_EQ(run({"--until=GAME_MODE_PLAY+10", "--inject=contextloss@GAME_MODE_INITING+1"}), 0) << allLog();
}

TEST_F(SessionProbeTest, AnErrorReplyToAnyStartUpRequestStillReachesPlay) {
    // Each request the start-up sends before play, answered once with the
    // session error that drops the batch and re-establishes the session.
    for (const char* service : {"get_player_info", "getLastViewTime", "io2LoadMain", "getBattleLog",
                                "getAdminActions", "statEvent", "getGiftsForPlayerId"}) {
        SCOPED_TRACE(service);
        server->stop();
        server.reset();
        std::filesystem::remove_all(serverFolder.path());
        std::filesystem::remove_all(storage.path());
        std::filesystem::create_directories(serverFolder.path());
        std::filesystem::create_directories(storage.path());
        standin::ServerOptions options(serverFolder.file("standin.db"), VEX_SESSION_PROBE_TEST_CDN, true);
        server = std::make_unique<standin::Server>(std::move(options));
        ASSERT_GT(server->start(0), 0);
        script({{"service", service}, {"action", "error"}, {"code", "0x80000001"}});
        EXPECT_EQ(run({"--until=GAME_MODE_PLAY+5", "--frames=6000"}), 0) << allLog();
        // The error was answered: a failed session start is retried on its own
        // under the please-wait text; any other request's tells the player
        // before the session comes back.
        if (std::string_view(service) == "get_player_info")
            EXPECT_EQ(linesWith("session start failed; reconnecting (retry 1 of 5)").size(), 1u) << allLog();
        else
            EXPECT_FALSE(linesWith("NativeAlert: alert").empty()) << allLog();
        // And the end still saves.
        EXPECT_EQ(linesWith("onSuspend: exiting").size(), 1u) << allLog();
    }
}

TEST_F(SessionProbeTest, BadSettingsAndTheFrameLimit) {
    EXPECT_EQ(run({"--until=PLAY"}), 2);
    EXPECT_EQ(run({"--inject=jump@3"}), 2);
    // The HUD's events want a luid, a symbol and a whole answer.
    for (const char* inject : {"--inject=select=x@3", "--inject=select=@3", "--inject=click=@3",
                               "--inject=answer=1.5@3", "--inject=answer=-@3"})
        EXPECT_EQ(run({inject}), 2) << inject;
    EXPECT_EQ(run({"--until=GAME_MODE_PLAY", "--frames=3"}), 3);
    EXPECT_FALSE(linesWith("pending start-up steps").empty());
    // A frame limit alone that comes before play: the run never got going.
    EXPECT_EQ(run({"--frames=3"}), 3);
    EXPECT_EQ(linesWith("frame limit 3 reached in mode GAME_MODE_").size(), 1u) << allLog();
#ifdef VEX_SANITIZER_RUNTIME
    // Runs cut off three frames in leave animation libraries half built:
    // the run's end lets go of them.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

TEST_F(SessionProbeTest, EveryWholeNumberSettingOfTheRunFollowsOneRule) {
    // Both names of the frame limit take what the settings check promises, 1 (0) to 4294967295.
    for (const char* limit : {"--frames=2000000000", "--frameLimit=2000000000", "--frames=0x77359400"}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(run({limit, "--until=GAME_MODE_PLAY+1"}), 0) << allLog();
    }
    struct Case {
        const char* flag;
        const char* line;
    };
    for (const Case& c : {Case{"--frames=4294967296", "bad setting \"frames\": \"4294967296\" is not a whole number "
                                                     "from 1 to 4294967295"},
                          Case{"--frames=1.5", "bad setting \"frames\": \"1.5\" is not a whole number from 1 to "
                                               "4294967295"},
                          Case{"--frameLimit=-1", "bad setting \"frameLimit\": \"-1\" is not a whole number from 0 "
                                                  "to 4294967295"}}) {
        EXPECT_EQ(run({c.flag}), 2) << c.flag;
        EXPECT_EQ(linesWith(c.line).size(), 1u) << allLog();
    }
}

TEST_F(SessionProbeTest, AFrameLimitWhileThePlayersRecordsNeverCameNamesWhatWasWaitedOn) {
    script({{"service", "io2LoadMain"}, {"action", "drop"}, {"process", false}, {"count", 100000}});
    EXPECT_EQ(run({"--frames=300"}), 3) << allLog();
    const auto stop = linesWith("frame limit 300 reached in mode ");
    ASSERT_EQ(stop.size(), 1u) << allLog();
    EXPECT_NE(stop[0].find("pending start-up steps: none; waiting for the main player's records"), std::string::npos)
        << stop[0];
}

TEST_F(SessionProbeTest, ARunThatEndsItselfLeavesByTheExitingPathWithItsSaves) {
    // --until, and a frame limit reached in play: both send the final save and keep-alive.
    for (const char* end : {"--until=GAME_MODE_PLAY+10", "--frames=1500"}) {
        SCOPED_TRACE(end);
        const int keepAlivesBefore = served("reticulateSplines");
        ASSERT_EQ(run({end}), 0) << allLog();
        EXPECT_EQ(linesWith("onSuspend: exiting").size(), 1u) << allLog();
        EXPECT_GT(served("reticulateSplines"), keepAlivesBefore);
    }
}

TEST_F(SessionProbeTest, TheFirstLoadReportsItsStepsAndAnUnknownLevelFallsBackHome) {
    ASSERT_EQ(run({"--until=GAME_MODE_PLAY+20", "--inject=level=999999@GAME_MODE_PLAY+5"}), 0) << allLog();
    EXPECT_EQ(loadSteps(), (std::vector<std::string>{"initialization", "loading player data", "loading level data",
                                                     "loading level assets", "starting gameplay", "complete"}))
        << servedLog();
    EXPECT_EQ(linesWith("Tried to load level with missing tag, level index 999999").size(), 1u) << allLog();
    std::vector<std::string> modes;
    for (const std::string& line : linesWith("ClientRun: mode "))
        modes.push_back(line.substr(line.find("mode ") + 5));
    ASSERT_GE(modes.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(modes.end() - 3, modes.end()),
              (std::vector<std::string>{"GAME_MODE_LOADING9", "GAME_MODE_LOADING10", "GAME_MODE_PLAY"}));
    // The injected load runs its LOAD step in the frame it is asked for.
    EXPECT_EQ(std::count(modes.begin(), modes.end(), "GAME_MODE_LOADING0"), 2);
    EXPECT_EQ(linesWith("level 244 loaded: ").size(), 2u) << "the home level again\n" << allLog();
}

TEST_F(SessionProbeTest, AnotherLevelAndBackHomeLoadInUnderSixtyFrames) {
    // Each injection waits for its own stretch of play: the second only
    // fires once the first level change has reached play.
    ASSERT_EQ(run({"--until=GAME_MODE_PLAY+15", "--inject=level=301@GAME_MODE_PLAY+5,level=244@GAME_MODE_PLAY+10"}),
              0)
        << allLog();
    const std::vector<int32_t> away = framesOf("inject level=301");
    const std::vector<int32_t> back = framesOf("inject level=244");
    const std::vector<int32_t> plays = framesOf("ClientRun: mode GAME_MODE_PLAY");
    ASSERT_EQ(away.size(), 1u) << allLog();
    ASSERT_EQ(back.size(), 1u) << allLog();
    ASSERT_EQ(plays.size(), 3u) << allLog();
    EXPECT_EQ(linesWith("level 301 loaded: ").size(), 1u) << allLog();
    EXPECT_EQ(linesWith("level 244 loaded: ").size(), 2u) << allLog();
    const int32_t loading = (plays[1] - away[0]) + (plays[2] - back[0]);
    EXPECT_GT(loading, 0);
    EXPECT_LT(loading, 60) << "to level 301 " << plays[1] - away[0] << ", home " << plays[2] - back[0];
}

} // namespace
