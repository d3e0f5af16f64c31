/*
 * Checks Base64 encoding against known texts, then decoding against damaged or unpadded input, and
 * finally one against the other. Encoding works on a whole byte array whatever its position, while
 * text is first turned into single bytes. Decoding skips what it cannot use and still returns a
 * byte array, so malformed text shows up as fewer bytes.
 */
#include "engine/util/FastBase64.h"
#include "rt/amf/ByteArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::FastBase64;

std::vector<uint8_t> bytesOf(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(FastBase64, EncodesRfc4648) {
    struct Case {
        std::string_view bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        rt::ByteArray bytes(bytesOf(c.bytes));
        EXPECT_EQ(FastBase64::encode(bytes), c.text) << c.bytes;
    }
    // The bits regroup into sixes as 62, 63, 62, 63, which reaches the last two letters of the
    // alphabet, + and /.
    rt::ByteArray high({0xFB, 0xFF, 0xBF});
    EXPECT_EQ(FastBase64::encode(high), "+/+/");
}

TEST(FastBase64, EncodeReadsFromTheStartAndLeavesThePosition) {
    rt::ByteArray bytes(bytesOf("abc"));
    // Position 3 is the end of the array, so an encoder that read from the position would return
    // an empty text.
    bytes.setPosition(3);
    EXPECT_EQ(FastBase64::encode(bytes), "YWJj");
    EXPECT_EQ(bytes.position(), 3u);
}

TEST(FastBase64, EncodeStringUsesIso88591Bytes) {
    EXPECT_EQ(FastBase64::encodeString("abc"), "YWJj");
    // U+00E9 is one byte; U+20AC has no ISO-8859-1 byte and becomes '?'.
    EXPECT_EQ(FastBase64::encodeString("\xC3\xA9"), "6Q==");
    EXPECT_EQ(FastBase64::encodeString("\xE2\x82\xAC"), "Pw==");
}

TEST(FastBase64, DecodesLeniently) {
    struct Case {
        std::string_view text;
        std::vector<uint8_t> bytes;
    };
    // A '=' at the start of a group of four is skipped, but as the third character it ends the
    // decoding. In "YWJj=ZZZ" the sign follows a full group, so ZZZ still counts: three times
    // 011001 gives 0x65 and 0x96, and the two bits left over are dropped.
    const Case cases[] = {
        {"YWJj", bytesOf("abc")},
        {"YWI=", bytesOf("ab")},
        {"YQ==", bytesOf("a")},
        {"YQ", bytesOf("a")},
        {"Y", {}},
        {"", {}},
        {"YW Jj\n", bytesOf("abc")},
        {"=YWJj", bytesOf("abc")},
        {"YQ==YQ==", bytesOf("a")},
        {"YW=Jj", bytesOf("a")},
        {"YWJj=ZZZ", {0x61, 0x62, 0x63, 0x65, 0x96}},
        // Characters beyond U+007F are skipped wherever they stand.
        {"Y\xC3\xA9WJ\xE2\x82\xAC"
         "j",
         bytesOf("abc")},
    };
    for (const Case& c : cases) {
        const auto decoded = FastBase64::decode(c.text);
        EXPECT_EQ(decoded->bytes(), c.bytes) << c.text;
        // The position is left at the end, so a reader has to set it back first.
        EXPECT_EQ(decoded->position(), decoded->length()) << c.text;
    }
}

TEST(FastBase64, DecodeOfEncodeGivesTheBytesBack) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<uint8_t>(i));
    // 37 leaves 1 when divided by 3, so lengths 0, 37 and 74 cover no padding, two signs and one.
    for (size_t length = 0; length <= all.size(); length += 37) {
        rt::ByteArray bytes(
            std::vector<uint8_t>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_EQ(FastBase64::decode(FastBase64::encode(bytes))->bytes(), bytes.bytes()) << length;
    }
}

} // namespace
