/*
 * Runs file dumps and deletions against a real temporary folder and looks at what ends up on disk.
 * A dump is started by a call, but its outcome is reported through a callback when the application
 * runs its next frame, so the tests call runFrame before they look at results. Settings,
 * application and clock are shared state that the fixture puts into a known condition around each
 * test.
 */
#include "engine/util/FileUtils.h"
#include "engine/util/Utils.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"

#include "support/ManualClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

using engine::FileUtils;

class FileUtilsTest : public ::testing::Test {
protected:
    // The settings are cleared before storageDir is set, since the reverse order would lose the
    // folder. The fixed wall time makes file names predictable, as in log-1500000000000.txt.
    void SetUp() override {
        rt::Application::reset();
        rt::Config::instance().reset();
        rt::Config::instance().set("storageDir", storage.path().string());
        clock->setWallTime(1500000000000.0);
    }
    void TearDown() override {
        rt::Application::reset();
        rt::Config::instance().reset();
    }

    // Reads in binary mode so that no line ending is translated; a file that cannot be opened
    // gives an empty text.
    std::string contentOf(const std::filesystem::path& path) {
        std::ifstream stream(path, std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    vex::test::TempDir storage;
    vex::test::ManualClock::Installed clock;
};

TEST_F(FileUtilsTest, DumpsTextIntoTheDumpFolderAndReportsOnTheNextFrame) {
    std::optional<bool> outcome;
    // The callback writes to a local by reference, so the frame that calls it has to run before
    // the test returns.
    FileUtils::dumpFile(rt::Value("hello"), "log", [&](bool isSaved) { outcome = isSaved; });
    EXPECT_FALSE(outcome.has_value());
    rt::Application::instance().runFrame();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(*outcome);
    const auto path = storage.path() / "dumps" / "log-1500000000000.txt";
    EXPECT_EQ(contentOf(path), "hello");
}

// The suffix follows the kind of data: a byte array gets .bin, plain text .txt, and dumpCsv asks
// for .csv.
TEST_F(FileUtilsTest, DumpsBytesAndCsvWithTheirSuffixes) {
    auto bytes = rt::ByteArray::create({1, 2, 3});
    engine::Utils::dumpFile(rt::Value(bytes), "blob");
    FileUtils::dumpCsv(rt::Value("a,b"), "table");
    rt::Application::instance().runFrame();
    EXPECT_EQ(contentOf(storage.path() / "dumps" / "blob-1500000000000.bin"), std::string("\x01\x02\x03", 3));
    EXPECT_EQ(contentOf(storage.path() / "dumps" / "table-1500000000000.csv"), "a,b");
}

TEST_F(FileUtilsTest, NamesFromOutsideStayInTheDumpFolder) {
    FileUtils::dumpFile(rt::Value("x"), "../../escape");
    rt::Application::instance().runFrame();
    // Used unchanged, the name would climb from dumps past the storage folder into its parent.
    // Counting one file in dumps then shows that the dump was still written, without fixing the
    // name it got.
    EXPECT_FALSE(std::filesystem::exists(storage.path().parent_path() / "escape-1500000000000.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(storage.path() / "dumps"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(FileUtilsTest, FailedWriteIsReportedAsAFailure) {
    const rt::LogLevel previous = rt::Log::level();
    rt::Log::setLevel(rt::LogLevel::Error);
    rt::Log::setConsoleOutput(false);
    // A file where the dump folder should be makes every write fail.
    storage.write("dumps", "not a folder");
    std::optional<bool> outcome;
    FileUtils::dumpFile(rt::Value("x"), "log", [&](bool isSaved) { outcome = isSaved; });
    rt::Application::instance().runFrame();
    // Logging is restored before the assertions because a failed ASSERT_TRUE leaves the function
    // at once and would keep later tests silent.
    rt::Log::setConsoleOutput(true);
    rt::Log::setLevel(previous);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
}

TEST_F(FileUtilsTest, TempFilenameAndUnlink) {
    EXPECT_EQ(FileUtils::tempFilename("x"), "x-1500000000000.tmp");
    const auto file = storage.write("old.txt", "x");
    FileUtils::unlink("old.txt");
    EXPECT_FALSE(std::filesystem::exists(file));
    // Deleting a file that is already gone is an error, and so is a relative path that leads out
    // of the storage folder.
    EXPECT_THROW(FileUtils::unlink("old.txt"), rt::Error);
    EXPECT_THROW(FileUtils::unlink("../elsewhere.txt"), rt::Error);
    const auto absolute = storage.write("abs.txt", "x");
    FileUtils::unlink(absolute.string());
    EXPECT_FALSE(std::filesystem::exists(absolute));
}

} // namespace
