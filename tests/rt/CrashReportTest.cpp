/*
 * Checks what CrashReport leaves behind when a fatal signal arrives: one line on stderr, and a log
 * that ends with the stack and the last game mode. The crashes happen in the child processes of
 * death tests, while the parent matches the child's stderr and reads its log file afterwards. The
 * last test stays in one process and checks that uninstalling gives a signal its earlier handler
 * back.
 */
#include "rt/app/CrashReport.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using rt::CrashReport;

// A file that cannot be opened yields an empty string, so a missing log shows up as a failed
// search in the caller.
std::string crashLogText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class CrashReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::reset();
        // With the console off, no log line can land in the stderr text that the death tests match
        // from start to end.
        rt::Log::setConsoleOutput(false);
    }
    void TearDown() override {
        // Also runs in the parent of a death test, where nothing was installed, so uninstall() has
        // to accept that.
        CrashReport::uninstall();
        rt::Application::reset();
        rt::Log::reset();
    }

    // In the child of a death test: the report over the log file, two frames
    // (HOME, then PLAY) and a mode change no frame has seen yet; then the signal.
    [[noreturn]] void crashAfterTwoFrames(const std::filesystem::path& log, int signal) {
        // The default action after the report, whatever a sanitizer installed.
        std::signal(signal, SIG_DFL);
        rt::Log::setFileOutput(true, log);
        rt::Log::info("Game", "before the crash");
        m_Mode = "HOME";
        CrashReport::install("client", [this] { return m_Mode; });
        rt::Application::instance().runFrame();
        m_Mode = "PLAY";
        rt::Application::instance().runFrame();
        // No frame runs after this change, so the report must still say PLAY. The mode is taken
        // once a frame, not at the moment of the crash.
        m_Mode = "BATTLE";
        std::raise(signal);
        // Satisfies [[noreturn]] should raise() come back.
        std::abort();
    }

    std::string m_Mode;
};

TEST_F(CrashReportTest, AFatalSignalPrintsOneLineAndTheLogEndsWithTheStackAndTheLastFramesMode) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{SIGSEGV, "SIGSEGV"}, Case{SIGABRT, "SIGABRT"}}) {
        vex::test::TempDir folder;
        const std::filesystem::path log = folder.file("storage/log.txt");
        const std::string line = "^client: crashed \\(signal " + std::to_string(c.signal) + "\\); see " +
                                 log.string() + "\n$";
        // KilledBySignal requires the child to die of the original signal, so the report must not
        // swallow it or turn it into a normal exit.
        EXPECT_EXIT(crashAfterTwoFrames(log, c.signal), ::testing::KilledBySignal(c.signal), line) << c.name;
        const std::string text = crashLogText(log);
        EXPECT_NE(text.find("Game: before the crash\n"), std::string::npos) << text;
        const std::string header = "CRASH client: crashed (signal " + std::to_string(c.signal) + ", " + c.name +
                                   ")\nCRASH top of the stack:\n";
        const std::size_t stack = text.find(header);
        ASSERT_NE(stack, std::string::npos) << text;
        const std::string ending = "\nCRASH last game mode: PLAY\n";
        // Keeps the subtraction below from wrapping round when the log is shorter than the
        // expected ending.
        ASSERT_GE(text.size(), ending.size());
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << text;
        // At least one frame between the header and the mode.
        EXPECT_GT(text.size() - ending.size(), stack + header.size()) << text;
    }
}

TEST_F(CrashReportTest, WithoutALogFileTheLineNamesOnlyTheSignal) {
    const auto crash = [] {
        std::signal(SIGSEGV, SIG_DFL);
        CrashReport::install("client", [] { return std::string("PLAY"); });
        std::raise(SIGSEGV);
        std::abort();
    };
    // Without a log file the "; see" part is left out. 11 is the number of SIGSEGV.
    EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGSEGV), "^client: crashed \\(signal 11\\)\n$");
}

TEST_F(CrashReportTest, UninstallGivesTheSignalsTheirPreviousActions) {
    // Calling sigaction with a null new action only reads the current one.
    const auto handler = [](int signal) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        return action.sa_handler;
    };
    struct sigaction mine {};
    // An empty handler of its own lets the test tell a true restore from a mere return to the
    // default action.
    mine.sa_handler = [](int) {};
    sigemptyset(&mine.sa_mask);
    struct sigaction before {};
    sigaction(SIGBUS, &mine, &before);
    CrashReport::install("client", [] { return std::string("PLAY"); });
    EXPECT_TRUE(CrashReport::isInstalled());
    EXPECT_NE(handler(SIGBUS), mine.sa_handler);
    // No frame has run in this test, yet the mode is already known after install().
    EXPECT_EQ(CrashReport::lastMode(), "PLAY");
    CrashReport::uninstall();
    EXPECT_FALSE(CrashReport::isInstalled());
    EXPECT_EQ(handler(SIGBUS), mine.sa_handler);
    // Signal actions belong to the process, so the one found at the start is put back for the
    // tests that follow.
    sigaction(SIGBUS, &before, nullptr);
}

} // namespace
