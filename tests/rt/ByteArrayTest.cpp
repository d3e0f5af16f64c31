#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string hexDump(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::vector<uint8_t> bytesOf(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

} // namespace

TEST(ByteArray, DefaultsToBigEndianAndAcceptsOnlyTheTwoEndianNames) {
    rt::ByteArray bytes;
    EXPECT_EQ(bytes.endian(), rt::Endian::BigEndian);
    EXPECT_EQ(bytes.endianName(), "bigEndian");
    bytes.setEndianName("littleEndian");
    EXPECT_EQ(bytes.endian(), rt::Endian::LittleEndian);
    EXPECT_THROW(bytes.setEndianName("middleEndian"), rt::ArgumentError);
    EXPECT_EQ(bytes.endianName(), "littleEndian");
}

TEST(ByteArray, WritesEachWidthInTheChosenByteOrderAndReadsItBack) {
    struct Case {
        const char* name;
        std::function<void(rt::ByteArray&)> write;
        std::function<double(rt::ByteArray&)> read;
        double expected;
        const char* bigEndianBytes;
        const char* littleEndianBytes;
    };
    const Case cases[] = {
        {"boolean", [](auto& b) { b.writeBoolean(true); },
         [](auto& b) { return b.readBoolean() ? 1.0 : 0.0; }, 1, "01", "01"},
        {"byte", [](auto& b) { b.writeByte(0x1FE); }, [](auto& b) { return b.readByte(); }, -2, "FE", "FE"},
        {"unsigned byte", [](auto& b) { b.writeByte(-2); }, [](auto& b) { return b.readUnsignedByte(); }, 254,
         "FE", "FE"},
        {"short", [](auto& b) { b.writeShort(-2); }, [](auto& b) { return b.readShort(); }, -2, "FF FE",
         "FE FF"},
        {"unsigned short", [](auto& b) { b.writeShort(0x1234); },
         [](auto& b) { return b.readUnsignedShort(); }, 0x1234, "12 34", "34 12"},
        {"int", [](auto& b) { b.writeInt(0x01020304); }, [](auto& b) { return b.readInt(); }, 0x01020304,
         "01 02 03 04", "04 03 02 01"},
        {"unsigned int", [](auto& b) { b.writeUnsignedInt(0xFFFFFFFE); },
         [](auto& b) { return b.readUnsignedInt(); }, 4294967294.0, "FF FF FF FE", "FE FF FF FF"},
        {"float", [](auto& b) { b.writeFloat(1.5); }, [](auto& b) { return b.readFloat(); }, 1.5,
         "3F C0 00 00", "00 00 C0 3F"},
        {"double", [](auto& b) { b.writeDouble(-2.5); }, [](auto& b) { return b.readDouble(); }, -2.5,
         "C0 04 00 00 00 00 00 00", "00 00 00 00 00 00 04 C0"},
    };
    for (const Case& test : cases) {
        for (rt::Endian endian : {rt::Endian::BigEndian, rt::Endian::LittleEndian}) {
            SCOPED_TRACE(std::string(test.name) + (endian == rt::Endian::BigEndian ? " big" : " little"));
            rt::ByteArray bytes;
            bytes.setEndian(endian);
            test.write(bytes);
            EXPECT_EQ(hexDump(bytes.bytes()),
                      endian == rt::Endian::BigEndian ? test.bigEndianBytes : test.littleEndianBytes);
            EXPECT_EQ(bytes.position(), bytes.length());
            bytes.setPosition(0);
            EXPECT_EQ(test.read(bytes), test.expected);
            EXPECT_EQ(bytes.bytesAvailable(), 0u);
        }
    }
}

TEST(ByteArray, FloatsRoundToSinglePrecision) {
    rt::ByteArray bytes;
    bytes.writeFloat(0.1);
    bytes.writeFloat(1e300);
    bytes.writeFloat(-1e300);
    bytes.writeFloat(std::numeric_limits<double>::quiet_NaN());
    bytes.setPosition(0);
    EXPECT_EQ(bytes.readFloat(), static_cast<double>(0.1f));
    EXPECT_EQ(bytes.readFloat(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(bytes.readFloat(), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(bytes.readFloat()));
}

TEST(ByteArray, ReadingPastTheEndThrowsEOFErrorAndKeepsThePosition) {
    const std::function<void(rt::ByteArray&)> reads[] = {
        [](auto& b) { b.readShort(); },
        [](auto& b) { b.readUnsignedShort(); },
        [](auto& b) { b.readInt(); },
        [](auto& b) { b.readUnsignedInt(); },
        [](auto& b) { b.readFloat(); },
        [](auto& b) { b.readDouble(); },
        [](auto& b) { b.readUTF(); },
        [](auto& b) { b.readUTFBytes(2); },
        [](auto& b) { b.readMultiByte(2, "iso-8859-1"); },
        [](auto& b) {
            rt::ByteArray target;
            b.readBytes(target, 0, 2);
        },
    };
    for (size_t i = 0; i < std::size(reads); ++i) {
        SCOPED_TRACE(i);
        rt::ByteArray bytes(bytesOf({0x7F}));
        try {
            reads[i](bytes);
            ADD_FAILURE() << "no error";
        } catch (const rt::EOFError& error) {
            EXPECT_STREQ(error.what(), "Error #2030: End of file was encountered.");
            EXPECT_EQ(error.errorID(), 2030);
        }
        EXPECT_EQ(bytes.position(), 0u);
    }
    rt::ByteArray bytes(bytesOf({0x7F}));
    bytes.setPosition(5);
    EXPECT_THROW(bytes.readByte(), rt::EOFError);
}

TEST(ByteArray, LengthGrowsWithZerosAndTruncatingMovesAPositionPastTheEnd) {
    rt::ByteArray bytes(bytesOf({1, 2, 3, 4}));
    bytes.setPosition(3);
    bytes.setLength(6);
    EXPECT_EQ(hexDump(bytes.bytes()), "01 02 03 04 00 00");
    EXPECT_EQ(bytes.position(), 3u);
    EXPECT_EQ(bytes.bytesAvailable(), 3u);
    bytes.setLength(2);
    EXPECT_EQ(bytes.position(), 2u);
    EXPECT_EQ(bytes.bytesAvailable(), 0u);
    bytes.clear();
    EXPECT_EQ(bytes.length(), 0u);
    EXPECT_EQ(bytes.position(), 0u);
}

TEST(ByteArray, WritingBeyondTheEndFillsTheGapWithZeros) {
    rt::ByteArray bytes(bytesOf({9}));
    bytes.setPosition(3);
    bytes.writeByte(7);
    EXPECT_EQ(hexDump(bytes.bytes()), "09 00 00 07");
    bytes.setPosition(1);
    bytes.writeShort(0x0102);
    EXPECT_EQ(hexDump(bytes.bytes()), "09 01 02 07");
    bytes.setAt(5, 0x1FF);
    EXPECT_EQ(hexDump(bytes.bytes()), "09 01 02 07 00 FF");
    EXPECT_EQ(bytes.at(5), 0xFF);
    EXPECT_THROW((void)bytes.at(6), rt::RangeError);
}

TEST(ByteArray, UTFCarriesASixteenBitByteCount) {
    rt::ByteArray bytes;
    bytes.writeUTF("h\xC3\xA9");
    EXPECT_EQ(hexDump(bytes.bytes()), "00 03 68 C3 A9");
    bytes.setPosition(0);
    EXPECT_EQ(bytes.readUTF(), "h\xC3\xA9");

    bytes.writeUTF(std::string(65535, 'x'));
    EXPECT_EQ(bytes.length(), 5u + 2 + 65535);
    EXPECT_THROW(bytes.writeUTF(std::string(65536, 'x')), rt::RangeError);
}

TEST(ByteArray, TextReadsSkipAByteOrderMarkStopAtZeroAndReplaceMalformedBytes) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string expected;
    };
    const Case cases[] = {
        {bytesOf({0xEF, 0xBB, 0xBF, 'o', 'k'}), "ok"},
        {bytesOf({'a', 0, 'b'}), "a"},
        {bytesOf({'a', 0xFF, 'b'}), "a\xEF\xBF\xBD"
                                    "b"},
        {bytesOf({0xC0, 0x80}), "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {bytesOf({0xF0, 0x9F, 0x98, 0x80}), "\xF0\x9F\x98\x80"},
        // No storage at all (an empty file of an archive).
        {{}, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(hexDump(test.bytes));
        rt::ByteArray bytes(test.bytes);
        EXPECT_EQ(bytes.readUTFBytes(bytes.length()), test.expected);
        EXPECT_EQ(bytes.bytesAvailable(), 0u);
    }
}

TEST(ByteArray, MultiByteSupportsLatin1AndFallsBackToUTF8) {
    rt::ByteArray bytes;
    bytes.writeMultiByte("\xC3\xA9\xE2\x82\xAC", "iso-8859-1");
    EXPECT_EQ(hexDump(bytes.bytes()), "E9 3F");
    bytes.setPosition(0);
    EXPECT_EQ(bytes.readMultiByte(2, "ISO-8859-1"), "\xC3\xA9?");

    rt::ByteArray fallback;
    fallback.writeMultiByte("\xC3\xA9", "shift-jis");
    EXPECT_EQ(hexDump(fallback.bytes()), "C3 A9");
    fallback.setPosition(0);
    EXPECT_EQ(fallback.readMultiByte(2, "utf-8"), "\xC3\xA9");
}

TEST(ByteArray, ReadBytesAndWriteBytesFollowOffsetAndLengthRules) {
    rt::ByteArray source(bytesOf({1, 2, 3, 4, 5}));
    source.setPosition(1);
    rt::ByteArray target(bytesOf({9}));
    source.readBytes(target, 2, 2);
    EXPECT_EQ(hexDump(target.bytes()), "09 00 02 03");
    EXPECT_EQ(target.position(), 0u);
    EXPECT_EQ(source.position(), 3u);
    source.readBytes(target); // length 0: everything that remains
    EXPECT_EQ(hexDump(target.bytes()), "04 05 02 03");
    EXPECT_EQ(source.bytesAvailable(), 0u);

    rt::ByteArray written;
    written.writeBytes(source, 3);
    written.writeBytes(source, 1, 2);
    written.writeBytes(source, 4, 100); // clamped to the source's end
    written.writeBytes(source, 9);      // nothing past the end
    EXPECT_EQ(hexDump(written.bytes()), "04 05 02 03 05");

    written.setPosition(1);
    written.writeBytes(written); // from itself, overwriting and growing
    EXPECT_EQ(hexDump(written.bytes()), "04 04 05 02 03 05");
}

TEST(ByteArray, CompressionRoundTripsAndSetsThePosition) {
    for (auto algorithm : {rt::CompressionAlgorithm::Zlib, rt::CompressionAlgorithm::Deflate}) {
        SCOPED_TRACE(algorithm == rt::CompressionAlgorithm::Zlib ? "zlib" : "deflate");
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "vexmoor " + std::to_string(i % 7);
        rt::ByteArray bytes;
        bytes.writeUTFBytes(text);
        bytes.setPosition(3);
        bytes.compress(algorithm);
        EXPECT_LT(bytes.length(), text.size() / 4);
        EXPECT_EQ(bytes.position(), bytes.length());
        if (algorithm == rt::CompressionAlgorithm::Zlib) {
            // The zlib header of the best compression level.
            EXPECT_EQ(hexDump({bytes.at(0), bytes.at(1)}), "78 DA");
        }
        bytes.uncompress(algorithm);
        EXPECT_EQ(bytes.position(), 0u);
        EXPECT_EQ(bytes.readUTFBytes(bytes.length()), text);
    }
    rt::ByteArray shortcut;
    shortcut.writeUTFBytes("abc");
    shortcut.deflate();
    shortcut.inflate();
    EXPECT_EQ(shortcut.toString(), "abc");
}

TEST(ByteArray, UncompressingBadDataThrowsIOErrorAndKeepsTheBytes) {
    rt::ByteArray valid;
    valid.writeUTFBytes("some text to squeeze");
    valid.compress();
    std::vector<uint8_t> truncated(valid.bytes().begin(), valid.bytes().end() - 6);
    const std::vector<uint8_t> cases[] = {bytesOf({1, 2, 3, 4}), truncated};
    for (const auto& data : cases) {
        SCOPED_TRACE(hexDump(data));
        rt::ByteArray bytes(data);
        try {
            bytes.uncompress();
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& error) {
            EXPECT_EQ(error.errorID(), 2058);
            EXPECT_EQ(error.name(), "IOError");
        }
        EXPECT_EQ(bytes.bytes(), data);
    }
}

TEST(ByteArray, DecompressionStopsAtTheSizeLimit) {
    std::vector<uint8_t> zeros(100000);
    std::vector<uint8_t> packed = rt::ByteArray::compressBytes(zeros.data(), zeros.size());
    EXPECT_EQ(
        rt::ByteArray::uncompressBytes(packed.data(), packed.size(), rt::CompressionAlgorithm::Zlib, 100000),
        zeros);
    EXPECT_THROW(
        rt::ByteArray::uncompressBytes(packed.data(), packed.size(), rt::CompressionAlgorithm::Zlib, 99999),
        rt::Error);
}

TEST(ByteArray, ToStringHonoursAByteOrderMark) {
    EXPECT_EQ(rt::ByteArray(bytesOf({0xEF, 0xBB, 0xBF, 'h', 'i'})).toString(), "hi");
    EXPECT_EQ(rt::ByteArray(bytesOf({0xFE, 0xFF, 0, 'h', 0x20, 0xAC})).toString(), "h\xE2\x82\xAC");
    EXPECT_EQ(rt::ByteArray(bytesOf({0xFF, 0xFE, 'h', 0})).toString(), "h");
}
