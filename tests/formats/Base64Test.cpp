/*
 * Checks Base64 in both directions, from known pairs over noise and random bytes to the output of
 * the base64 command. Encoding leaves a ByteArray's position at its end, while a decoded array
 * starts at position 0. Decoding is lenient and does not throw on stray characters, so the noise
 * tests check only that it returns and how long the result can be.
 */
#include "ExternalTool.h"

#include "formats/encoding/Base64.h"
#include "rt/amf/ByteArray.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>

using formats::encoding::Base64;

TEST(Base64, EncodesAndDecodesTheExamples) {
    // The last text is two bytes in UTF-8, so like "ab" it fills three characters and needs one
    // padding sign.
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"", ""}, {"é", "w6k="}};
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(Base64::encode(text), encoded);
        EXPECT_EQ(Base64::decode(encoded), text);
    }
    rt::ByteArray bytes(std::vector<uint8_t>{0xFF, 0xFE});
    EXPECT_EQ(Base64::encodeByteArray(bytes), "//4=");
    EXPECT_EQ(bytes.position(), 2u);
}

// Padding ends a group, not the input: "YQ==" gives one byte and "YWI=" two more.
TEST(Base64, DecodesConcatenatedPaddedGroups) {
    rt::ByteArrayPtr bytes = Base64::decodeToByteArray("YQ==YWI=");
    EXPECT_EQ(bytes->bytes(), (std::vector<uint8_t>{'a', 'a', 'b'}));
    EXPECT_EQ(bytes->position(), 0u);
}

// A lone "Y" carries 6 bits, less than a byte, so nothing comes out. "YWI" carries 18 bits, enough
// for two bytes.
TEST(Base64, SkipsCharactersOutsideTheAlphabetAndPadsAShortLastGroup) {
    EXPECT_EQ(Base64::decode("YW\nJj\r\n YQ"), "abca");
    EXPECT_EQ(Base64::decode("Y"), "");
    EXPECT_EQ(Base64::decode("YWI"), "ab");
    // Every byte value, including those that are not characters at all.
    std::string noise;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c)
        noise += static_cast<char>(c);
    EXPECT_NO_THROW(Base64::decodeToByteArray(noise));
}

TEST(Base64, RandomTextDecodesWithoutFailing) {
    std::mt19937 random(77);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        size_t length = random() % 24;
        for (size_t i = 0; i < length; ++i)
            text += static_cast<char>(random() % 128);
        rt::ByteArrayPtr bytes = Base64::decodeToByteArray(text);
        // Four characters give at most three bytes, and a started group counts in full: for 23
        // characters the limit is 26 / 4 * 3 = 18.
        EXPECT_LE(bytes->length(), (length + 3) / 4 * 3);
    }
}

TEST(Base64, RoundTripsRandomBytes) {
    // The lengths run through every remainder modulo 3, and so through each form of padding. The
    // length is also the seed, which makes a failure repeatable.
    for (size_t length = 0; length < 40; ++length) {
        auto input = formats_test::randomBytes(length, static_cast<uint32_t>(length));
        std::string text = Base64::encodeBytes(input);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(Base64::decodeToByteArray(text)->bytes(), input);
    }
}

TEST(Base64, EqualsTheBase64ToolOverSampleInputs) {
    REQUIRE_TOOL("base64");
    vex::test::TempDir dir;
    auto inputs = formats_test::sampleInputs();
    auto paths = formats_test::writeInputs(dir.path(), inputs);
    for (size_t i = 0; i < inputs.size(); ++i) {
        // With -w0 the tool neither wraps lines nor ends with a newline, so its output can be
        // compared as a whole.
        auto result = formats_test::runCommand("base64 -w0 " + formats_test::shellQuote(paths[i].string()));
        ASSERT_EQ(result.status, 0);
        rt::ByteArray bytes(inputs[i]);
        EXPECT_EQ(Base64::encodeByteArray(bytes), result.output) << "length " << inputs[i].size();
        EXPECT_EQ(Base64::decodeToByteArray(result.output)->bytes(), inputs[i]);
    }
}
