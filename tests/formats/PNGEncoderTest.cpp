/*
 * Checks the PNG encoder at two levels: the raw scanlines before compression, and the finished
 * file. Pixels go in as 0xAARRGGBB words and must come out as R, G, B, A bytes, which libpng
 * confirms by decoding and a small chunk splitter confirms byte by byte. The compressed data are
 * also compared with what Python's zlib makes of the same scanlines.
 */
#include "ExternalTool.h"
#include "ImageDecoders.h"

#include "formats/images/BitmapView.h"
#include "formats/images/PNGEncoder.h"
#include "rt/image/BitmapData.h"
#include "rt/amf/ByteArray.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using formats::images::BitmapView;
using formats::images::PNGEncoder;

namespace {

using Bytes = std::vector<uint8_t>;

struct Chunk {
    std::string type;
    Bytes data;
};

// Reads four bytes most significant first, the order PNG uses for chunk lengths. The caller must
// make sure that offset + 3 is inside the array.
uint32_t wordAt(const Bytes& bytes, size_t offset) {
    return uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 |
           uint32_t(bytes[offset + 2]) << 8 | bytes[offset + 3];
}

// Splits a complete, well-formed PNG into its chunks, dropping the lengths and checksums. The data
// range is taken from the declared length.
std::vector<Chunk> chunksOf(const Bytes& png) {
    std::vector<Chunk> chunks;
    // The 8-byte file signature comes before the first chunk.
    size_t offset = 8;
    // 12 bytes are the smallest chunk: length, type and checksum with no data. An IHDR with 13
    // data bytes at offset 8 puts the next chunk at 8 + 12 + 13 = 33.
    while (offset + 12 <= png.size()) {
        uint32_t length = wordAt(png, offset);
        chunks.push_back({std::string(png.begin() + static_cast<long>(offset) + 4,
                                      png.begin() + static_cast<long>(offset) + 8),
                          Bytes(png.begin() + static_cast<long>(offset) + 8,
                                png.begin() + static_cast<long>(offset + 8 + length))});
        offset += 12 + length;
    }
    return chunks;
}

// Packs four random bytes into each pixel, so alpha varies as much as the colours do.
std::vector<uint32_t> randomPixels(size_t count, uint32_t seed) {
    Bytes bytes = formats_test::randomBytes(count * 4, seed);
    std::vector<uint32_t> pixels(count);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = uint32_t(bytes[4 * i]) << 24 | uint32_t(bytes[4 * i + 1]) << 16 |
                    uint32_t(bytes[4 * i + 2]) << 8 | bytes[4 * i + 3];
    return pixels;
}

} // namespace

TEST(PNGEncoder, LibpngDecodesTheExactPixels) {
    // Unequal, odd sides make a swapped width and height or a wrong row length show up as
    // misplaced pixels.
    const int width = 37;
    const int height = 23;
    std::vector<uint32_t> pixels = randomPixels(width * height, 1);
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        BitmapView view{width, height, transparent, pixels.data(), 0};
        rt::ByteArrayPtr png = PNGEncoder::encode(view);
        EXPECT_EQ(png->position(), png->length());
        formats_test::DecodedImage decoded = formats_test::decodePng(png->bytes());
        ASSERT_TRUE(decoded.isOk) << decoded.error;
        ASSERT_EQ(decoded.width, width);
        ASSERT_EQ(decoded.height, height);
        for (size_t i = 0; i < pixels.size(); ++i) {
            uint32_t p = pixels[i];
            // An opaque view must ignore the alpha bits of its pixels, which are random here, and
            // write 0xFF. With alpha kept, 0x80102030 becomes 10 20 30 80.
            Bytes expected = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p),
                              transparent ? uint8_t(p >> 24) : uint8_t(0xFF)};
            ASSERT_EQ(Bytes(decoded.pixels.begin() + static_cast<long>(4 * i),
                            decoded.pixels.begin() + static_cast<long>(4 * i + 4)),
                      expected)
                << "pixel " << i;
        }
    }
}

TEST(PNGEncoder, ChunksAndImageData) {
    uint32_t white = 0xFFFFFFFF;
    // A row starts with its filter type, 0 for none, and holds four bytes per pixel even when the
    // view is opaque.
    Bytes opaqueRow = PNGEncoder::imageData(BitmapView{1, 1, false, &white, 0});
    EXPECT_EQ(opaqueRow, (Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF}));
    uint32_t pixel = 0x80102030;
    EXPECT_EQ(PNGEncoder::imageData(BitmapView{1, 1, true, &pixel, 0}), (Bytes{0, 0x10, 0x20, 0x30, 0x80}));

    rt::ByteArrayPtr png = PNGEncoder::encode(BitmapView{1, 1, true, &pixel, 0});
    const Bytes& bytes = png->bytes();
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    auto chunks = chunksOf(bytes);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    // Width 1, height 1, 8 bits per channel, colour type 6 (RGB with alpha), then zero for
    // compression, filter and interlace method.
    EXPECT_EQ(chunks[0].data, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0}));
    EXPECT_EQ(chunks[1].type, "IDAT");
    // The closing IEND chunk has no data, so its length is 0 and its checksum, taken over the type
    // alone, is a constant.
    EXPECT_EQ(Bytes(bytes.end() - 12, bytes.end()),
              (Bytes{0, 0, 0, 0, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82}));
}

TEST(PNGEncoder, ImageDataEqualsPythonZlibAtLevelNine) {
    REQUIRE_TOOL("python3");
    const int width = 64;
    const int height = 48;
    // The largest values are 63 * 4 = 252 and 47 * 5 = 235, so no channel spills into its
    // neighbour.
    std::vector<uint32_t> pixels(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] =
                0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | uint32_t((x ^ y) & 0xFF);
    BitmapView view{width, height, true, pixels.data(), 0};
    vex::test::TempDir dir;
    formats_test::writeBinary(dir.file("raw"), PNGEncoder::imageData(view));
    // The result is written as hex so that it survives as text. Equality asks for the same deflate
    // stream, not merely one that inflates to the same rows.
    auto result = formats_test::runCommand(
        "python3 -c \"import sys, zlib; sys.stdout.write(zlib.compress(open(sys.argv[1], 'rb').read(), "
        "9).hex())\" " +
        formats_test::shellQuote(dir.file("raw").string()));
    ASSERT_EQ(result.status, 0);
    auto chunks = chunksOf(PNGEncoder::encode(view, 9)->bytes());
    // The comparison takes this one chunk for the whole zlib stream, so the image data must not be
    // spread over several IDAT chunks.
    ASSERT_EQ(chunks[1].type, "IDAT");
    std::string hex;
    // Room for two hex digits and the terminating zero.
    char buffer[3];
    for (uint8_t byte : chunks[1].data) {
        std::snprintf(buffer, sizeof buffer, "%02x", byte);
        hex += buffer;
    }
    EXPECT_EQ(hex, result.output);
}

TEST(PNGEncoder, EncodesRuntimeBitmapsInStraightColour) {
    auto bitmap = rt::BitmapData::create(3, 2, true, 0x00000000);
    bitmap->setPixel32(0, 0, 0xFF102030);
    bitmap->setPixel32(1, 0, 0x80FF8040);
    bitmap->setPixel32(2, 1, 0x01FFFFFF);
    formats_test::DecodedImage decoded = formats_test::decodePng(PNGEncoder::encode(*bitmap)->bytes());
    ASSERT_TRUE(decoded.isOk) << decoded.error;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The expected colour is read back from the bitmap instead of being repeated from the
            // calls above, so the test compares the file with what the bitmap reports, even for an
            // alpha as low as 0x01.
            uint32_t p = bitmap->getPixel32(x, y);
            const uint8_t* got = &decoded.pixels[static_cast<size_t>(y * 3 + x) * 4];
            EXPECT_EQ((Bytes{got[0], got[1], got[2], got[3]}),
                      (Bytes{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)}))
                << x << "," << y;
        }
    }
}
