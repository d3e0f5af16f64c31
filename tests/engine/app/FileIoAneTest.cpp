/*
 * Exercises the file extension on real files in a temporary folder: which instance may be used,
 * how a mapped range is copied, and what a refused call leaves behind. The first instance claims
 * availability for the whole process, so the fixture resets that state before and after each test.
 * Log lines are captured too, because a failed mapping is reported there as well as by the return
 * value.
 */
#include "engine/app/FileIoAne.h"

#include "engine/app/ExpansionAvailableEvent.h"
#include "engine/app/Globals.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <regex>
#include <string>
#include <vector>

namespace {

using game::FileIoAne;

std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

class FileIoAneTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileIoAne::reset();
        rt::Log::reset();
        rt::Log::setConsoleOutput(false);
        // Lines are kept as "channel: message", the form the failed init test searches for. The
        // sink captures this fixture, so it must not stay in place after the test.
        rt::Log::setSink([this](rt::LogLevel, std::string_view channel, std::string_view message) {
            logLines.push_back(std::string(channel) + ": " + std::string(message));
        });
    }
    void TearDown() override {
        FileIoAne::reset();
        game::Globals::reset();
        rt::Log::reset();
        rt::Config::instance().reset();
    }

    vex::test::TempDir folder;
    std::vector<std::string> logLines;
};

TEST_F(FileIoAneTest, OnlyTheFirstInstanceIsAvailableAndLinuxIsDesktop) {
    FileIoAne first("Vexmoor Linux");
    FileIoAne second("Vexmoor Linux");
    EXPECT_TRUE(first.isAvailable());
    EXPECT_FALSE(second.isAvailable());
    EXPECT_EQ(first.deviceType(), FileIoAne::kDeviceTypeDesktop);
    // The file exists and has content, so the refusal comes from the instance not being available.
    EXPECT_FALSE(second.init(folder.write("stash.bin", "abc").string()));

    // The device type follows the constructor's string even for these temporaries, which are made
    // while the first instance is still alive.
    EXPECT_EQ(FileIoAne("Apple iOS").deviceType(), FileIoAne::kDeviceTypeIos);
    EXPECT_EQ(FileIoAne("Google Android").deviceType(), FileIoAne::kDeviceTypeAndroid);
}

TEST_F(FileIoAneTest, DesktopDeviceServices) {
    FileIoAne extension("Vexmoor Linux");
    EXPECT_EQ(extension.getLocale(), std::nullopt);
    EXPECT_FALSE(extension.askPermissionForLocalNotification());
    EXPECT_FALSE(extension.isWifiEnabled());
    EXPECT_FALSE(extension.isObbMounted());
    // Upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12; lower case would fail the
    // match.
    EXPECT_TRUE(std::regex_match(extension.getUid(),
                                 std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
    // Not offered by this platform's native side.
    EXPECT_THROW(extension.getGlExtensionString(), rt::ArgumentError);
}

TEST_F(FileIoAneTest, InitExpansionDispatchesEvenWhenNotAvailable) {
    FileIoAne first("Vexmoor Linux");
    FileIoAne second("Vexmoor Linux");
    int heard = 0;
    // Listens on the second instance, the one that is not available. The count is checked straight
    // after the call, so the event has to be dispatched before initExpansion returns.
    second.addEventListener(game::ExpansionAvailableEvent::COMPLETE, [&](rt::Event&) { ++heard; });
    second.initExpansion(3);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(game::ExpansionAvailableEvent().toString(),
              "[ExpansionAvailableEvent type=\"expansionAvailableEvent\" bubbles=false cancelable=false "
              "eventPhase=0]");
}

TEST_F(FileIoAneTest, ReadBytesCopiesAMappedRangeAndReportsRefusal) {
    FileIoAne extension("Vexmoor Linux");
    rt::ByteArray bytes(bytesOf("keep"));
    EXPECT_FALSE(extension.readBytes(bytes, 0, 0, 2)) << "nothing mapped yet";

    ASSERT_TRUE(extension.init(folder.write("stash.bin", "0123456789").string()));
    // The arguments are target position, file offset and length. Three bytes from offset 4 are
    // "456", and the four-byte "keep" shrinks to position + length = 3 bytes.
    ASSERT_TRUE(extension.readBytes(bytes, 0, 4, 3));
    EXPECT_EQ(bytes.bytes(), bytesOf("456"));
    // Writing at position 1 keeps the "4", adds the file's last byte "9" and cuts the target to 1
    // + 1 = 2 bytes, so the old "56" is gone.
    ASSERT_TRUE(extension.readBytes(bytes, 1, 9, 1));
    EXPECT_EQ(bytes.bytes(), bytesOf("49"));

    struct Refused {
        double position, offset, length;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The file has 10 bytes: 8 + 3 runs past its end, and offset 11 is outside it even with length
    // 0. The rest are a negative offset, a fraction, a negative position, a NaN and a length of 2
    // to the power 32, which would wrap to 0 in 32 unsigned bits.
    for (const Refused& call : {Refused{0, 8, 3}, Refused{0, 11, 0}, Refused{0, -1, 2}, Refused{0, 1.5, 2},
                                Refused{-1, 0, 2}, Refused{0, nan, 1}, Refused{0, 0, 4294967296.0}}) {
        rt::ByteArray untouched(bytesOf("keep"));
        EXPECT_FALSE(extension.readBytes(untouched, call.position, call.offset, call.length))
            << call.position << " " << call.offset << " " << call.length;
        // A refused read must leave both the content and the length of the target as they were.
        EXPECT_EQ(untouched.bytes(), bytesOf("keep"));
    }
}

TEST_F(FileIoAneTest, AFailedInitLogsAndKeepsTheEarlierMapping) {
    FileIoAne extension("Vexmoor Linux");
    ASSERT_TRUE(extension.init(folder.write("stash.bin", "abc").string()));
    const std::string missing = folder.file("missing.bin").string();
    EXPECT_FALSE(extension.init(missing));
    // An empty file is refused like a missing one, although it can be opened.
    EXPECT_FALSE(extension.init(folder.write("empty.bin", "").string()));
    // The first "FileIoAne" is the log channel added by the sink; the second prefix is part of the
    // message.
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "FileIoAne: fileIoAne: Can't read " + missing),
              logLines.end());
    rt::ByteArray bytes;
    // Reads the bytes of the first file after two failed calls, which shows that neither of them
    // dropped the mapping.
    ASSERT_TRUE(extension.readBytes(bytes, 0, 0, 3));
    EXPECT_EQ(bytes.bytes(), bytesOf("abc"));
}

TEST_F(FileIoAneTest, GlobalsInitMakesTheOneInstance) {
    game::Globals::init();
    ASSERT_NE(game::Globals::s_FileIoAne, nullptr);
    EXPECT_TRUE(game::Globals::s_FileIoAne->isAvailable());
    const auto first = game::Globals::s_FileIoAne;
    game::Globals::init();
    // A second init must keep the existing object, since another instance made beside it would not
    // be available.
    EXPECT_EQ(game::Globals::s_FileIoAne, first);
}

} // namespace
