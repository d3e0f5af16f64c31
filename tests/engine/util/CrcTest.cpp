#include "engine/util/Crc.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Crc;

class CrcTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Config::instance().reset(); }
    void TearDown() override { rt::Config::instance().reset(); }
};

TEST_F(CrcTest, StartValueIsTheChecksumSetting) {
    EXPECT_EQ(Crc::startValue(), 0xEDB88320u);
    rt::Config::instance().set("checksumStart", "0x12345678");
    EXPECT_EQ(Crc::startValue(), 0x12345678u);
    EXPECT_EQ(Crc::crc(""), 0x12345678u);
    // The start value is kept between checksums: each change of the settings is seen.
    rt::Config::instance().set("checksumStart", 7);
    EXPECT_EQ(Crc::crc(""), 7u);
    rt::Config::instance().unset("checksumStart");
    EXPECT_EQ(Crc::startValue(), 0xEDB88320u);
    const char* argv[] = {"client", "--checksumStart=0x10"};
    ASSERT_TRUE(rt::Config::instance().load(2, argv));
    EXPECT_EQ(Crc::crc(""), 0x10u);
}

TEST_F(CrcTest, ClassNameHashesOfTheSaveProtocol) {
    struct Case {
        const char* name;
        uint32_t hash;
    };
    const Case cases[] = {
        {"PlayerSaveData", 1954682401u},
        {"PlayerStatsSaveData", 552722356u},
        {"CampaignPlanetProgressSaveData", 2411870053u},
        {"PromotionSaveData", 1450494780u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Crc::crc(c.name), c.hash) << c.name;
}

TEST_F(CrcTest, RunningValuesFromZero) {
    EXPECT_EQ(Crc::crcAddDataString(0, "a"), 0x3AB551CEu);
    EXPECT_EQ(Crc::crcAddDataString(0, "ab"), 0xDF5A5A92u);
    EXPECT_EQ(Crc::crcAddDataString(0, "abc"), 0xCA6598D0u);
    // Not the standard CRC-32 of "abc".
    EXPECT_NE(Crc::crcAddDataString(0, "abc"), 0x352441C2u);
    EXPECT_EQ(Crc::crcAddDataString(Crc::crcAddDataString(0, "a"), "bc"), 0xCA6598D0u);
}

TEST_F(CrcTest, AddDataFoldsFourBytesWithTheSignPropagatingStep) {
    EXPECT_EQ(Crc::crcAddData(0, 1), 0x77073096u);
    EXPECT_EQ(Crc::crcAddData(0, 0x01020304), 0x978724D1u);
    EXPECT_EQ(Crc::crcAddData(0x80000000u, 0), 0x12477CDFu);
    // Four plain steps over zero bytes would give table entry 128.
    const uint8_t zeros[4] = {};
    EXPECT_EQ(Crc::crcAddBytes(0x80000000u, zeros, 4), 0xEDB88320u);
}

TEST_F(CrcTest, EmptyAndAbsentDataKeepTheStartValue) {
    EXPECT_EQ(Crc::crc(""), Crc::startValue());
    EXPECT_EQ(Crc::oldCrc(""), Crc::startValue());
    EXPECT_EQ(Crc::crcFromByteArray(nullptr), Crc::startValue());
    rt::ByteArray empty;
    EXPECT_EQ(Crc::crcFromByteArray(&empty), Crc::startValue());
}

TEST_F(CrcTest, ByteArrayMatchesTextAndReadsZerosPastItsEnd) {
    rt::ByteArray bytes({0x61, 0x62, 0x63});
    bytes.setPosition(2);
    EXPECT_EQ(Crc::crcFromByteArray(&bytes), Crc::crc("abc"));
    EXPECT_EQ(bytes.position(), 2u);
    EXPECT_EQ(Crc::crcFromByteArray(&bytes, 2), Crc::crc("ab"));
    rt::ByteArray padded({0x61, 0x62, 0x63, 0, 0});
    EXPECT_EQ(Crc::crcFromByteArray(&bytes, 5), Crc::crcFromByteArray(&padded));
}

TEST_F(CrcTest, OnlyTheLowByteOfEachUtf16UnitCounts) {
    // U+0161 and "a" share their low byte; U+1F600 is two surrogate units.
    EXPECT_EQ(Crc::crc("\xC5\xA1"), Crc::crc("a"));
    const uint8_t surrogates[] = {0x3D, 0x00};
    EXPECT_EQ(Crc::crc("\xF0\x9F\x98\x80"), Crc::crcAddBytes(Crc::startValue(), surrogates, 2));
    EXPECT_EQ(Crc::oldCrc("\xC5\xA1"), Crc::oldCrc("a"));
}

TEST_F(CrcTest, LongMixedTextMatchesTheUnitByUnitFold) {
    // Runs of ASCII go eight at a time; the result must not depend on it.
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += (i % 17 == 0) ? "\xC3\xA9" : std::string(1, static_cast<char>('a' + i % 26));
    uint32_t expected = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xC3) {
            const uint8_t unit = 0xE9;
            expected = Crc::crcAddBytes(expected, &unit, 1);
            ++i;
        } else {
            expected = Crc::crcAddBytes(expected, reinterpret_cast<const uint8_t*>(&text[i]), 1);
        }
    }
    EXPECT_EQ(Crc::crcAddDataString(0, text), expected);
}

// Keys of child records are taken on from their parent's key.
TEST_F(CrcTest, ChainedFormsContinueAWholeText) {
    const std::string parent = "42/pets/p\xC3\xA9000123";
    const std::string child = parent + "/statIncFromFusion";
    EXPECT_EQ(Crc::crcAddDataString(Crc::crcAddDataString(Crc::crc(parent), "/"), "statIncFromFusion"),
              Crc::crc(child));
    EXPECT_EQ(Crc::oldCrcAddDataString(Crc::oldCrc(parent), "/statIncFromFusion"), Crc::oldCrc(child));
    EXPECT_NE(Crc::oldCrc(child), Crc::crc(child));
}

// Long ASCII runs are folded eight characters at once: a character at a
// time gives the same value, whatever the start and wherever a wide
// character breaks the run.
TEST_F(CrcTest, OldCrcOfAWholeTextIsThatOfItsCharactersOneByOne) {
    const std::string texts[] = {
        "42/pets/p000123/statIncFromFusion", "1234567", "12345678", "123456789abcdefg0",
        "42/buildingTable/b\xC3\xA9" "12345678901234567890", "\xF0\x9F\x98\x80" "abcdefghijklmnop",
        std::string(1000, 'z'),
    };
    for (const uint32_t start : {0u, 0xFFFFFFFFu, 0x80000000u, 0x12345678u}) {
        for (const std::string& text : texts) {
            uint32_t expected = start;
            size_t at = 0;
            while (at < text.size()) {
                size_t next = at + 1;
                while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
                    ++next;
                expected = Crc::oldCrcAddDataString(expected, text.substr(at, next - at));
                at = next;
            }
            EXPECT_EQ(Crc::oldCrcAddDataString(start, text), expected) << text << " from " << start;
        }
    }
}

TEST_F(CrcTest, OldCrcDiffersFromTheFirstStepThatStartsWithBit31Set) {
    // From 0 the running values after "a" and "ab" have bit 31 clear; the one
    // after "ab" (0xDF5A5A92) has it set, so "abc" differs.
    rt::Config::instance().set("checksumStart", 0);
    EXPECT_EQ(Crc::oldCrc("a"), Crc::crc("a"));
    EXPECT_EQ(Crc::oldCrc("ab"), Crc::crc("ab"));
    EXPECT_NE(Crc::oldCrc("abc"), Crc::crc("abc"));
}

} // namespace
