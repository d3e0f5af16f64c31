/*
 * Drives the process-wide logger and compares what reaches its three outputs: a sink, the terminal
 * and a file. The fixture's sink turns each line it receives into one string in a shared list,
 * which most expectations read. Tests that involve the file or the terminal put their settings
 * into Config first and then call configure, which applies them. Log and Config are shared by all
 * tests in the program, so both are reset after each one.
 */
#include "rt/app/Log.h"
#include "rt/app/Config.h"
#include "rt/lang/Object.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rt::Log;
using rt::LogLevel;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::reset();
        Log::setConsoleOutput(false);
        // The sink captures this fixture, so it must not be called once the fixture is gone.
        // TearDown resets Log while the fixture still exists.
        Log::setSink([this](LogLevel level, std::string_view channel, std::string_view message) {
            lines.push_back(std::string(Log::levelName(level)) + " " + std::string(channel) + ": " +
                            std::string(message));
        });
    }
    void TearDown() override {
        Log::reset();
        rt::Config::instance().reset();
    }

    std::vector<std::string> lines;
};

// Gives an empty string if the file cannot be opened, so a missing log shows up as a failed search
// in the caller.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(LogTest, SinkReceivesLinesAtOrAboveTheLevel) {
    Log::setLevel(LogLevel::Warning);
    Log::info("Net", "connected");
    Log::warning("Net", "slow reply");
    Log::error("Net", "gone");
    EXPECT_EQ(lines, (std::vector<std::string>{"WARNING Net: slow reply", "ERROR Net: gone"}));
    EXPECT_FALSE(Log::isEnabled(LogLevel::Debug));
}

TEST_F(LogTest, SetSinkReturnsThePreviousSink) {
    int otherCalls = 0;
    // The replacement sink refers to a local counter, so the fixture's sink has to be put back
    // before this test returns. That "two" then arrives in lines proves the returned sink is the
    // working original.
    Log::Sink previous = Log::setSink([&](LogLevel, std::string_view, std::string_view) { ++otherCalls; });
    Log::info("A", "one");
    Log::setSink(previous);
    Log::info("A", "two");
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(lines, std::vector<std::string>{"INFO A: two"});
}

TEST_F(LogTest, TraceJoinsTheTextOfItsArgumentsWithSpaces) {
    auto object = rt::Object::create();
    // A null pointer of an object type must be written as "null" and not be dereferenced.
    std::shared_ptr<rt::Object> none;
    rt::trace("score", 42, 2.5, true, 1e21, object, none);
    EXPECT_EQ(lines, std::vector<std::string>{"INFO trace: score 42 2.5 true 1e+21 [object Object] null"});
}

TEST_F(LogTest, ConfigureWritesLogTxtInTheStorageFolder) {
    vex::test::TempDir storage;
    rt::Config::instance().set("storageDir", storage.path().string());
    rt::Config::instance().set("logLevel", "debug");
    Log::configure();
    EXPECT_EQ(Log::filePath(), storage.file("log.txt"));
    Log::debug("Save", "wrote 3 records");
    Log::info("Save", "done");
    // The log has not been reset or closed yet, so both lines must already have reached the file
    // when it is read here.
    const std::string text = readFile(storage.file("log.txt"));
    EXPECT_NE(text.find("DEBUG Save: wrote 3 records\n"), std::string::npos) << text;
    EXPECT_NE(text.find("INFO Save: done\n"), std::string::npos) << text;
}

TEST_F(LogTest, TheTerminalShowsFromItsOwnLevelWhileTheFileKeepsEveryLine) {
    vex::test::TempDir storage;
    rt::Config::instance().set("storageDir", storage.path().string());
    rt::Config::instance().set("consoleLogLevel", "warning");
    Log::configure();
    // SetUp silenced the terminal, so it is switched on again for this test.
    Log::setConsoleOutput(true);
    testing::internal::CaptureStderr();
    Log::info("Tile", "STUB Tile.doAction");
    Log::warning("Save", "the last save was not acknowledged");
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal.find("INFO"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("WARNING Save: the last save was not acknowledged\n"), std::string::npos) << terminal;
    const std::string text = readFile(storage.file("log.txt"));
    EXPECT_NE(text.find("INFO Tile: STUB Tile.doAction\n"), std::string::npos) << text;
    EXPECT_NE(text.find("WARNING Save:"), std::string::npos) << text;
    // The terminal's own level must not thin out what the sink gets: both the info line and the
    // warning are counted.
    EXPECT_EQ(lines.size(), 2u) << "the sink sees what the level lets through";

    // Empty: the terminal follows the level again.
    rt::Config::instance().set("consoleLogLevel", "");
    // Changing the setting is not enough; configure has to run again to apply it. The earlier
    // capture ended when its text was fetched, so a new one is started.
    Log::configure();
    testing::internal::CaptureStderr();
    Log::info("Tile", "shown");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("INFO Tile: shown"), std::string::npos);
}

TEST_F(LogTest, UnopenableFileSwitchesFileOutputOff) {
    vex::test::TempDir storage;
    // A regular file used as a parent folder makes the log path impossible to open, whatever
    // rights the user has.
    const auto blocker = storage.write("blocker", "a file, not a folder");
    Log::setFileOutput(true, blocker / "log.txt");
    Log::info("A", "still reaches the sink");
    // Checked after a line has been logged, so the test holds whether the file is opened at once
    // or on first use.
    EXPECT_FALSE(Log::isFileOutputEnabled());
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(LogTest, FileOutputIsOffUntilSwitchedOn) {
    EXPECT_FALSE(Log::isFileOutputEnabled());
    // Level names are accepted with a capital too, and an unknown name gives no value instead of
    // falling back to some level.
    EXPECT_EQ(Log::parseLevel("Warning"), LogLevel::Warning);
    EXPECT_EQ(Log::parseLevel("loud"), std::nullopt);
}

} // namespace
