// The built client and stand-in binaries over loopback, headless, each test
// with a fresh database and storage folder: the home world loads with its
// background and buildings, a second start is a returning player, a level
// change by injection falls back home, and SIGTERM in play ends cleanly
// after the saves went out. A new player first picks a starter.

#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "standin/StandinProcess.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// A new player is offered the first pet behind the introduction: its Done, then the preselected kind confirmed.
constexpr const char* kPickStarter = "click=DoneButtonMC@GAME_MODE_PLAY+10,click=ConfirmButtonMC@GAME_MODE_PLAY+30";

std::string loopbackReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A client process writing its stderr to a file.
class ClientLoopbackProcess {
public:
    ClientLoopbackProcess(std::vector<std::string> arguments, const std::filesystem::path& errorPath,
                          const std::filesystem::path& outputPath = "/dev/null") {
        arguments.insert(arguments.begin(), CLIENT_EXECUTABLE);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&m_Pid, CLIENT_EXECUTABLE, &actions, nullptr, argv.data(), environ) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ClientLoopbackProcess() {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    // The exit status (128 + signal when killed).
    int wait() {
        int status = 0;
        if (m_Pid <= 0)
            return m_Status;
        if (waitpid(m_Pid, &status, 0) != m_Pid)
            return -1;
        m_Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    void signal(int number) {
        if (m_Pid > 0)
            ::kill(m_Pid, number);
    }
    // Whether the process has ended, without waiting; its status is then kept for wait().
    bool hasEnded() {
        int status = 0;
        if (m_Pid <= 0)
            return true;
        if (waitpid(m_Pid, &status, WNOHANG) != m_Pid)
            return false;
        m_Pid = -1;
        m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

private:
    pid_t m_Pid = -1;
    int m_Status = -1;
};

class ClientLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        m_Standin = std::make_unique<standin::test::StandinProcess>(std::vector<std::string>{
            "--port=0", "--db=" + m_ServerFolder.file("standin.sqlite").string(), "--test-hooks"});
        m_Port = m_Standin->port();
        ASSERT_GT(m_Port, 0);
    }

    std::vector<std::string> clientArguments(std::vector<std::string> more) const {
        std::vector<std::string> arguments{"--headless", "--logLevel=debug", "--serverPort=" + std::to_string(m_Port),
                                           "--storageDir=" + m_Storage.path().string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
    // Runs the client to its end; its stderr is kept in m_Errors, its stdout in m_Output.
    int runClient(std::vector<std::string> more) {
        const std::filesystem::path errors = m_Outputs.file("client.err");
        const std::filesystem::path output = m_Outputs.file("client.out");
        ClientLoopbackProcess client(clientArguments(std::move(more)), errors, output);
        const int status = client.wait();
        m_Errors = loopbackReadFile(errors);
        m_Output = loopbackReadFile(output);
        return status;
    }
    size_t countInErrors(const std::string& text) const {
        size_t count = 0;
        for (size_t at = m_Errors.find(text); at != std::string::npos; at = m_Errors.find(text, at + 1))
            ++count;
        return count;
    }
    // The stand-in's record of the transactions it was handed.
    nlohmann::json served() const {
        httplib::Client hooks("127.0.0.1", m_Port);
        auto result = hooks.Get("/__standin/log");
        return result ? nlohmann::json::parse(result->body) : nlohmann::json::array();
    }
    int servedCount(const std::string& service) const {
        int count = 0;
        for (const auto& entry : served())
            count += entry.value("service", "") == service ? 1 : 0;
        return count;
    }
    std::vector<std::string> loadSteps() const {
        std::vector<std::string> steps;
        for (const auto& entry : served()) {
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

    vex::test::TempDir m_ServerFolder;
    vex::test::TempDir m_Storage;
    vex::test::TempDir m_Outputs;
    std::unique_ptr<standin::test::StandinProcess> m_Standin;
    int m_Port = -1;
    std::string m_Errors;
    std::string m_Output;
};

const std::vector<std::string> kLoadSteps{"initialization",       "loading player data", "loading level data",
                                          "loading level assets", "starting gameplay",   "complete"};

uint32_t channelDistance(uint32_t a, uint32_t b) {
    uint32_t most = 0;
    for (int shift : {16, 8, 0}) {
        const int da = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        most = std::max(most, static_cast<uint32_t>(std::abs(da)));
    }
    return most;
}

TEST_F(ClientLoopback, TheHomeWorldAppearsAndTheNextStartIsAReturningPlayer) {
    const std::string full = m_Outputs.file("full.png").string();
    ASSERT_EQ(runClient({"--until=GAME_MODE_PLAY+30", "--screenshotPath=" + full}), 0) << m_Errors;
    std::smatch loaded;
    ASSERT_TRUE(std::regex_search(m_Errors, loaded, std::regex("level 244 loaded: ([0-9]+) tiles"))) << m_Errors;
    EXPECT_GT(std::stoi(loaded[1]), 0);
    EXPECT_EQ(loadSteps(), kLoadSteps);
    // The picture is of the frame the run stopped at, not of a frame of the
    // exiting path that follows it.
    std::smatch done;
    std::smatch wrote;
    ASSERT_TRUE(std::regex_search(m_Errors, done, std::regex("done after ([0-9]+) frames"))) << m_Errors;
    ASSERT_TRUE(std::regex_search(m_Errors, wrote, std::regex("wrote frame ([0-9]+) to "))) << m_Errors;
    EXPECT_EQ(wrote[1], done[1]) << m_Errors;
    EXPECT_LT(m_Errors.find("wrote frame "), m_Errors.find("exit 0")) << m_Errors;
    const auto fullShot = rt::ImageDecoder::decodeFile(full);
    ASSERT_TRUE(fullShot) << fullShot.error;
    EXPECT_EQ(fullShot.bitmap->width(), 1024);
    EXPECT_EQ(fullShot.bitmap->height(), 768);

    // The second start: the same player, and the background alone.
    const std::string background = m_Outputs.file("background.png").string();
    ASSERT_EQ(runClient({"--until=GAME_MODE_PLAY+30", "--screenshot-layers=background",
                         "--screenshotPath=" + background}),
              0)
        << m_Errors;
    EXPECT_EQ(countInErrors("Previous app version"), 1u) << m_Errors;
    // Each start asks twice: its start-up step, and the login check (the
    // player was never viewed, so no view time is known).
    EXPECT_EQ(servedCount("getLastViewTime"), 4);
    const auto backgroundShot = rt::ImageDecoder::decodeFile(background);
    ASSERT_TRUE(backgroundShot) << backgroundShot.error;
    const rt::BitmapData& shot = *backgroundShot.bitmap;
    EXPECT_LE(channelDistance(shot.getPixel(512, 0), 0x2A3F6B), 3u);
    EXPECT_LE(channelDistance(shot.getPixel(512, 767), 0x9FC4E8), 3u);
    for (int y = 8; y < 768; y += 8) {
        const uint32_t above = shot.getPixel(512, y - 8);
        const uint32_t here = shot.getPixel(512, y);
        EXPECT_GE(here & 0xFF, (above & 0xFF) - 1) << "row " << y;
        EXPECT_EQ(shot.getPixel(0, y), here) << "row " << y << " is one colour";
    }
    // The HUD (and the tiles, once they have art) stand where the background alone shows only the gradient.
    int differing = 0;
    for (int y = 0; y < 768; y += 4)
        for (int x = 0; x < 1024; x += 4)
            differing += fullShot.bitmap->getPixel(x, y) != shot.getPixel(x, y) ? 1 : 0;
    EXPECT_GT(differing, 100);
}

TEST_F(ClientLoopback, AnUnknownLevelFallsBackToTheHomeLevel) {
    ASSERT_EQ(runClient({"--until=GAME_MODE_PLAY+10", "--inject=level=999999@GAME_MODE_PLAY+5"}), 0) << m_Errors;
    EXPECT_EQ(countInErrors("Tried to load level with missing tag, level index 999999"), 1u) << m_Errors;
    EXPECT_EQ(countInErrors("level 244 loaded: "), 2u);
    EXPECT_EQ(countInErrors("mode GAME_MODE_LOADING0\n"), 2u);
    EXPECT_EQ(loadSteps(), kLoadSteps) << "a later load sends none";
}

TEST_F(ClientLoopback, SigtermOrSighupInPlaySendsTheSavesAndEndsWithZero) {
    // SIGHUP is what a closed terminal sends.
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::filesystem::path errors = m_Outputs.file("client.err");
        ClientLoopbackProcess client(clientArguments({}), errors);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (loopbackReadFile(errors).find("mode GAME_MODE_PLAY") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // About ten frames of play.
        std::this_thread::sleep_for(std::chrono::milliseconds(330));
        const int keepAlivesBefore = servedCount("reticulateSplines");
        client.signal(signal);
        EXPECT_EQ(client.wait(), 0);
        m_Errors = loopbackReadFile(errors);
        EXPECT_NE(m_Errors.find("onSuspend: exiting"), std::string::npos) << m_Errors;
        EXPECT_GT(servedCount("reticulateSplines"), keepAlivesBefore)
            << "the keep-alive with the saves reached the server";
        EXPECT_NE(m_Errors.find(signal == SIGTERM ? "stopped by SIGTERM" : "stopped by SIGHUP"), std::string::npos)
            << m_Errors;
        EXPECT_EQ(m_Errors.find("not acknowledged"), std::string::npos) << m_Errors;
    }
}

TEST_F(ClientLoopback, AStopWhileTheServerDoesNotAnswerSaysTheLastSaveWasNotAcknowledged) {
    const std::filesystem::path errors = m_Outputs.file("client.err");
    ClientLoopbackProcess client(clientArguments({}), errors);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (loopbackReadFile(errors).find("mode GAME_MODE_PLAY") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // From now on nothing the client sends is answered or carried out.
    httplib::Client hooks("127.0.0.1", m_Port);
    const auto scripted = hooks.Post("/__standin/script",
                                     R"({"service": "*", "action": "drop", "process": false, "count": 100000})",
                                     "application/json");
    ASSERT_TRUE(scripted && scripted->status == 200);
    // A save of its own: the exiting path stores the player's changes.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    client.signal(SIGTERM);
    EXPECT_EQ(client.wait(), 0);
    m_Errors = loopbackReadFile(errors);
    EXPECT_NE(m_Errors.find("stopped by SIGTERM"), std::string::npos) << m_Errors;
    EXPECT_NE(m_Errors.find("exiting without waiting longer"), std::string::npos) << m_Errors;
    EXPECT_NE(m_Errors.find("the last save was not acknowledged by the server"), std::string::npos) << m_Errors;
}

// The last arrow line of --print-tutorial, as numbers after its tutorial,
// target and direction.
struct LoopbackTutorialLine {
    int id = 0;
    std::string target, direction;
    double x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, scale = 0, ax = 0, ay = 0;
};

std::optional<LoopbackTutorialLine> lastTutorialArrow(const std::string& output) {
    static const std::regex line(
        R"re(tutorial (\d+) target "([^"]*)" direction "([^"]*)" bounds (\S+) (\S+) )re"
        R"re((\S+) (\S+) offset (\S+) (\S+) scale (\S+) arrow (\S+) (\S+))re");
    std::optional<LoopbackTutorialLine> last;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        last = LoopbackTutorialLine{std::stoi(m[1]),
                                    m[2],
                                    m[3],
                                    std::stod(m[4]),
                                    std::stod(m[5]),
                                    std::stod(m[6]),
                                    std::stod(m[7]),
                                    std::stod(m[8]),
                                    std::stod(m[9]),
                                    std::stod(m[10]),
                                    std::stod(m[11]),
                                    std::stod(m[12])};
    }
    return last;
}

TEST_F(ClientLoopback, ANewPlayersFirstTutorialPointsAtTheShopAndIsThereAgainNextStart) {
    const std::string picture = m_Outputs.file("t.png").string();
    ASSERT_EQ(runClient({"--until=GAME_MODE_PLAY+60", "--print-tutorial", "--inject=" + std::string(kPickStarter),
                         "--screenshotPath=" + picture}),
              0)
        << m_Errors;
    EXPECT_EQ(m_Errors.find("is not clicked"), std::string::npos) << "the starter picked: " << m_Errors;
    const auto arrow = lastTutorialArrow(m_Output);
    ASSERT_TRUE(arrow) << m_Output;
    EXPECT_EQ(arrow->id, 1);
    EXPECT_EQ(arrow->target, "store button");
    EXPECT_EQ(arrow->direction, "bottom center");
    ASSERT_GT(arrow->w, 0) << m_Output;
    // The anchor of "bottom center" is the middle of the top edge.
    EXPECT_NEAR(arrow->ax, arrow->x + arrow->w / 2 + arrow->ox * arrow->scale, 1);
    EXPECT_NEAR(arrow->ay, arrow->y + arrow->oy * arrow->scale, 1);
    const auto shot = rt::ImageDecoder::decodeFile(picture);
    ASSERT_TRUE(shot) << shot.error;
    int red = 0;
    for (int y = std::max(0, static_cast<int>(arrow->ay) - 40);
         y <= std::min(767, static_cast<int>(arrow->ay) + 40); ++y)
        for (int x = std::max(0, static_cast<int>(arrow->ax) - 40);
             x <= std::min(1023, static_cast<int>(arrow->ax) + 40); ++x) {
            const uint32_t pixel = shot.bitmap->getPixel(x, y);
            red += ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60 ? 1 : 0;
        }
    EXPECT_GT(red, 20) << "no red arrow near " << arrow->ax << ", " << arrow->ay;

    // The same player again: the saved position reconciles to the same tutorial.
    ASSERT_EQ(runClient({"--until=GAME_MODE_PLAY+30", "--print-tutorial"}), 0) << m_Errors;
    const auto again = lastTutorialArrow(m_Output);
    ASSERT_TRUE(again) << m_Output;
    EXPECT_EQ(again->id, 1);
    EXPECT_EQ(again->target, "store button");
}

// hud_probe's campaign map on the bundled content: the panels' tap
// rectangles on the stage after its opening scroll (planet id to x, y, w, h)
// and the open planets.
struct LoopbackProbeMap {
    std::map<int, std::vector<double>> panels;
    std::vector<int> open;
    // The stage rectangle the map takes touches in (x, y, w, h).
    std::vector<double> click;
    std::string output;
};

LoopbackProbeMap loopbackProbeMap(const std::string& picture) {
    LoopbackProbeMap map;
    const auto run = vex::test::runProgram(HUD_PROBE_EXECUTABLE, {"--map", "campaign", "--stage", "1024x768",
                                                                 "--print-map", "--screenshot", picture});
    map.output = run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    double scroll = 0;
    std::smatch bounds;
    if (std::regex_search(run.output, bounds,
                          std::regex("\\nbounds .* click (-?[0-9.]+) (-?[0-9.]+) ([0-9.]+) ([0-9.]+) .* scroll "
                                     "(-?[0-9.]+)"))) {
        map.click = {std::stod(bounds[1]), std::stod(bounds[2]), std::stod(bounds[3]), std::stod(bounds[4])};
        scroll = std::stod(bounds[5]);
    }
    const std::regex panel(
        "panel ([0-9]+) x \\S+ y \\S+ rect (-?[0-9.]+) (-?[0-9.]+) ([0-9.]+) ([0-9.]+) progress \\S+ lock ([01])");
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), panel); it != std::sregex_iterator();
         ++it) {
        const std::smatch& found = *it;
        map.panels[std::stoi(found[1])] = {std::stod(found[2]), std::stod(found[3]) + scroll, std::stod(found[4]),
                                           std::stod(found[5])};
        if (found[6] == "0")
            map.open.push_back(std::stoi(found[1]));
    }
    return map;
}

// The home world's Attack opens the campaign map as hud_probe draws it: the
// panels upright (the same pixels), the star field over the whole stage,
// every panel inside it.
TEST_F(ClientLoopback, AttackShowsTheCampaignMapAsTheProbeDrawsIt) {
    const std::string probePicture = m_Outputs.file("probe.png").string();
    const LoopbackProbeMap probe = loopbackProbeMap(probePicture);
    ASSERT_FALSE(probe.panels.empty()) << probe.output;
    for (const auto& [id, rect] : probe.panels) {
        EXPECT_GE(rect[0], 0) << "planet " << id;
        EXPECT_LE(rect[0] + rect[2], 1024) << "planet " << id;
    }

    const std::string picture = m_Outputs.file("map.png").string();
    ASSERT_EQ(runClient({"--until=GAME_MODE_MAP+200", "--frames=4000",
                         "--inject=" + std::string(kPickStarter) + ",click=AttackButtonMC@GAME_MODE_PLAY+50",
                         "--screenshot-layers=campaignLayer",
                         "--screenshotPath=" + picture}),
              0)
        << m_Errors;
    const auto client = rt::ImageDecoder::decodeFile(picture);
    const auto drawn = rt::ImageDecoder::decodeFile(probePicture);
    ASSERT_TRUE(client && drawn) << client.error << drawn.error;

    // The panels on the screen, pixel for pixel within a small tolerance.
    int compared = 0;
    for (const auto& [id, rect] : probe.panels) {
        const int left = std::max(0, static_cast<int>(rect[0]));
        const int top = std::max(0, static_cast<int>(rect[1]));
        const int right = std::min(1024, static_cast<int>(rect[0] + rect[2]));
        const int bottom = std::min(768, static_cast<int>(rect[1] + rect[3]));
        if (right - left < 16 || bottom - top < 16)
            continue;
        int pixels = 0;
        int differing = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                ++pixels;
                differing += channelDistance(client.bitmap->getPixel(x, y), drawn.bitmap->getPixel(x, y)) > 24;
            }
        }
        EXPECT_LT(differing * 50, pixels) << "planet " << id << ": " << differing << " of " << pixels;
        ++compared;
    }
    EXPECT_GE(compared, 1) << probe.output;

    // The star field left of the middle too: dark, never the stage's clear colour.
    int field = 0;
    int clear = 0;
    int samples = 0;
    for (int y = 0; y < 768; y += 8) {
        for (int x = 0; x < 512; x += 8) {
            const uint32_t pixel = client.bitmap->getPixel(x, y);
            ++samples;
            clear += channelDistance(pixel, 0x1E2838) <= 2;
            field += std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}) < 70;
        }
    }
    EXPECT_LT(clear * 20, samples) << clear << " of " << samples;
    EXPECT_GT(field * 2, samples) << field << " of " << samples;
}

// A clean start on the bundled content: nothing to warn about.
TEST_F(ClientLoopback, ACleanStartOnTheBundledContentLogsNoWarning) {
    ASSERT_EQ(runClient({"--until=GAME_MODE_PLAY+30"}), 0) << m_Errors;
    std::istringstream lines(m_Errors);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.find(" WARNING "), std::string::npos) << line;
}

// With the terminal at warnings (as scripts/play starts the client) no INFO
// line reaches it; log.txt in the storage folder keeps them.
TEST_F(ClientLoopback, TheTerminalAtWarningsShowsNoInfoLineWhileLogTxtKeepsThem) {
    ASSERT_EQ(runClient({"--until=GAME_MODE_PLAY+10", "--consoleLogLevel=warning"}), 0) << m_Errors;
    EXPECT_EQ(m_Errors.find(" INFO "), std::string::npos) << m_Errors;
    EXPECT_EQ(m_Errors.find("STUB"), std::string::npos) << m_Errors;
    const std::string file = loopbackReadFile(m_Storage.file("log.txt"));
    EXPECT_NE(file.find(" INFO ClientRun: mode GAME_MODE_PLAY"), std::string::npos) << file;
}

} // namespace
