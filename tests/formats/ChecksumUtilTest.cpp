/*
 * Checks CRC-32 and Adler-32 against known values, over partial ranges, in running form and
 * against Python's zlib. The one-pass functions take a ByteArray or a span, with an optional start
 * and length for the array. The update functions take the result so far, starting from 0 for
 * CRC-32 and 1 for Adler-32, which are also the sums of empty input.
 */
#include "ExternalTool.h"

#include "formats/utils/ChecksumUtil.h"
#include "rt/amf/ByteArray.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

using formats::utils::ChecksumUtil;

namespace {

rt::ByteArray bytesOf(std::string_view text) {
    return rt::ByteArray(std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace

TEST(ChecksumUtil, KnownValues) {
    EXPECT_EQ(ChecksumUtil::CRC32(bytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(ChecksumUtil::CRC32(bytesOf("abc")), 0x352441C2u);
    EXPECT_EQ(ChecksumUtil::CRC32(bytesOf("")), 0u);
    // For "abc" the low half is 1 + 97 + 98 + 99 = 295 = 0x127. The high half adds up the running
    // sums: 98 + 196 + 295 = 589 = 0x24D.
    EXPECT_EQ(ChecksumUtil::Adler32(bytesOf("abc")), 0x024D0127u);
    EXPECT_EQ(ChecksumUtil::Adler32(bytesOf("")), 1u);
    EXPECT_EQ(ChecksumUtil::crcTable()[1], 0x77073096u);
    EXPECT_EQ(ChecksumUtil::crcTable()[255], 0x2D02EF8Du);
}

TEST(ChecksumUtil, RangeRules) {
    rt::ByteArray abc = bytesOf("abc");
    struct Case {
        uint32_t start;
        uint32_t len;
        uint32_t crc;
        uint32_t adler;
    };
    const Case cases[] = {
        {1, 0, 0xC2A92B38u, 0x012900C6u},  // "bc": 0 means to the end
        {1, 99, 0xC2A92B38u, 0x012900C6u}, // cut at the end
        {3, 0, 0u, 1u},                    // start at the end: empty
        {50, 2, 0u, 1u},                   // start beyond the end: empty
        {0, 3, 0x352441C2u, 0x024D0127u},
    };
    // Moved off 0 so that a function reading from the current position would give wrong sums, and
    // one that moves it would be noticed at the end.
    abc.setPosition(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " len " << c.len);
        EXPECT_EQ(ChecksumUtil::CRC32(abc, c.start, c.len), c.crc);
        EXPECT_EQ(ChecksumUtil::Adler32(abc, c.start, c.len), c.adler);
    }
    EXPECT_EQ(abc.position(), 2u) << "the read position is left alone";
}

TEST(ChecksumUtil, RunningFormsEqualOnePass) {
    std::vector<uint8_t> bytes = formats_test::randomBytes(100000, 5);
    std::span<const uint8_t> all(bytes);
    // Split 0 makes the first piece empty and 99999 leaves one byte for the second. zlib's
    // Adler-32 sums up to 5552 bytes between reductions modulo 65521, so 5552 and 5553 cut at and
    // just past such a run.
    for (size_t split : {size_t(0), size_t(1), size_t(7), size_t(5552), size_t(5553), size_t(99999)}) {
        uint32_t crc =
            ChecksumUtil::updateCRC32(ChecksumUtil::updateCRC32(0, all.first(split)), all.subspan(split));
        uint32_t adler =
            ChecksumUtil::updateAdler32(ChecksumUtil::updateAdler32(1, all.first(split)), all.subspan(split));
        EXPECT_EQ(crc, ChecksumUtil::CRC32(all)) << split;
        EXPECT_EQ(adler, ChecksumUtil::Adler32(all)) << split;
    }
}

TEST(ChecksumUtil, EqualsPythonZlibOverSampleInputs) {
    REQUIRE_TOOL("python3");
    vex::test::TempDir dir;
    auto inputs = formats_test::sampleInputs();
    auto paths = formats_test::writeInputs(dir.path(), inputs);
    // Prints one line per path, in argument order, with both sums in decimal. The masks keep them
    // unsigned.
    std::string script = "import sys, zlib\n"
                         "for p in sys.argv[1:]:\n"
                         "    d = open(p, 'rb').read()\n"
                         "    print(zlib.crc32(d) & 0xffffffff, zlib.adler32(d) & 0xffffffff)\n";
    // The inputs in this folder are named by number, so the script does not overwrite one.
    dir.write("sums.py", script);
    std::string command = "python3 " + formats_test::shellQuote(dir.file("sums.py").string());
    for (const auto& path : paths)
        command += " " + formats_test::shellQuote(path.string());
    auto result = formats_test::runCommand(command);
    ASSERT_EQ(result.status, 0);
    std::istringstream lines(result.output);
    for (const auto& input : inputs) {
        uint32_t crc = 0;
        uint32_t adler = 0;
        // Results are matched to inputs by order alone, so the test stops at the first missing or
        // unreadable pair.
        ASSERT_TRUE(lines >> crc >> adler);
        rt::ByteArray bytes(input);
        EXPECT_EQ(ChecksumUtil::CRC32(bytes), crc) << "length " << input.size();
        EXPECT_EQ(ChecksumUtil::Adler32(bytes), adler) << "length " << input.size();
    }
}
