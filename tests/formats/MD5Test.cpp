/*
 * Checks the MD5 digest code and the integer helpers beside it against fixed vectors, the md5sum
 * tool and each other. The one-shot text hash is pinned to literal digests first and then serves
 * as the reference for the byte-array and streaming forms. The binary digest comes from a call
 * without arguments that returns the result of the hash made before it, so the order of those two
 * calls matters.
 */
#include "ExternalTool.h"

#include "formats/digest/IntUtil.h"
#include "formats/digest/MD5.h"
#include "rt/amf/ByteArray.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

using formats::digest::IntUtil;
using formats::digest::MD5;

TEST(MD5, Rfc1321TestSuite) {
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : suite)
        EXPECT_EQ(MD5::hash(text), digest) << '"' << text << '"';
}

TEST(MD5, TextIsHashedAsUtf8AndBytesWholeWhateverThePosition) {
    rt::ByteArray bytes;
    bytes.writeUTFBytes("é");
    EXPECT_EQ(bytes.length(), 2u);
    // Writing leaves the position at the end, so a hash that began at the position would cover no
    // bytes at all. Both calls must start from byte 0 and leave the position where it was.
    EXPECT_EQ(bytes.position(), 2u);
    EXPECT_EQ(MD5::hashBytes(bytes), MD5::hash("é"));
    EXPECT_EQ(MD5::hashBinary(bytes), MD5::hash("é"));
    EXPECT_EQ(bytes.position(), 2u);
}

TEST(MD5, DigestHoldsTheStateWordsMostSignificantByteFirst) {
    MD5::hash("abc");
    rt::ByteArrayPtr digest = MD5::digest();
    ASSERT_TRUE(digest);
    // Each group of four is the reverse of the hex text: "abc" prints as 90015098..., while the
    // array begins 98 50 01 90.
    const std::vector<uint8_t> expected = {0x98, 0x50, 0x01, 0x90, 0xb0, 0x4f, 0xd2, 0x3c,
                                           0x7d, 0x3f, 0x96, 0xd6, 0x72, 0x7f, 0xe1, 0x28};
    EXPECT_EQ(digest->bytes(), expected);
    EXPECT_EQ(digest->position(), 0u);
}

TEST(MD5, EqualsMd5sumOverSampleInputs) {
    REQUIRE_TOOL("md5sum");
    vex::test::TempDir dir;
    auto inputs = formats_test::sampleInputs();
    auto paths = formats_test::writeInputs(dir.path(), inputs);
    for (size_t i = 0; i < inputs.size(); ++i) {
        auto result = formats_test::runCommand("md5sum " + formats_test::shellQuote(paths[i].string()));
        ASSERT_EQ(result.status, 0);
        // md5sum prints the 32 hex digits first and the file name after them, hence the cut.
        EXPECT_EQ(MD5::hashBinary(inputs[i]), result.output.substr(0, 32)) << "length " << inputs[i].size();
    }
}

// Pieces of every size around the 64-byte block and the 56-byte padding edge.
TEST(MD5, AStreamInPiecesEqualsTheWholeHash) {
    std::string text;
    // Steps of 7 through 26 letters visit each letter before repeating (a, h, o, v, c, ...). The
    // pattern does not line up with 64-byte blocks, so blocks hashed in the wrong order change the
    // digest.
    for (int i = 0; i < 300; ++i)
        text += static_cast<char>('a' + i * 7 % 26);
    // 55 bytes are the most that share one block with the padding byte and the 8-byte length (55 +
    // 1 + 8 = 64); 56 need a second block. 119 and 120 are the same edge one block later.
    for (const size_t length : {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 300}) {
        const std::string whole = text.substr(0, length);
        for (const size_t piece : {1, 3, 55, 64, 70, 300}) {
            MD5::Stream stream;
            // For length 0 this loop does not run, so a stream that was never updated must give
            // the digest of the empty text.
            for (size_t at = 0; at < whole.size(); at += piece)
                stream.update(std::string_view(whole).substr(at, piece));
            EXPECT_EQ(stream.hex(), MD5::hash(whole)) << "length " << length << " piece " << piece;
        }
    }
    MD5::Stream growing;
    growing.update("abc");
    EXPECT_EQ(growing.hex(), "900150983cd24fb0d6963f7d28e17f72");
    // Asking for the digest must not finish the stream: the padding it needs may not disturb the
    // running state, or this continuation would give another value.
    growing.update("defghijklmnopqrstuvwxyz");
    EXPECT_EQ(growing.hex(), "c3fcd3d76192e4007dfb496cca67e13b");
}

TEST(IntUtil, HexAndRotations) {
    EXPECT_EQ(IntUtil::toHex(0x01020304), "04030201");
    EXPECT_EQ(IntUtil::toHex(0x01020304, true), "01020304");
    EXPECT_EQ(IntUtil::toHex(-1), "ffffffff");
    EXPECT_EQ(IntUtil::toHex(0), "00000000");
    // The top bit wraps round to bit 0: 0x80000001 becomes binary 11, which is 3.
    EXPECT_EQ(IntUtil::rol(static_cast<int32_t>(0x80000001u), 1), 3);
    EXPECT_EQ(IntUtil::ror(1, 1), 0x80000000u);
    // Counts act modulo 32. A plain shift by 32 - n would shift by the full width for n = 0, which
    // C++ leaves undefined.
    for (int32_t n : {0, 32, 64}) {
        EXPECT_EQ(IntUtil::rol(0x12345678, n), 0x12345678);
        EXPECT_EQ(IntUtil::ror(0x12345678, n), 0x12345678u);
    }
    EXPECT_EQ(IntUtil::rol(0x12345678, 36), IntUtil::rol(0x12345678, 4));
}
