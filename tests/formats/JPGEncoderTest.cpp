/*
 * Encodes generated pictures with JPGEncoder and checks the bytes from two sides: libjpeg decodes
 * or encodes the same picture for comparison, and a small marker parser takes the header apart.
 * testPicture makes the pixels, encode turns them into a file, and headerSegments splits that file
 * so that tablesOf can collect its tables. Pixels are 0xAARRGGBB numbers stored row by row, and
 * psnr and the RGB copies made for libjpeg rely on that layout. The tests share no state.
 */
#include "ExternalTool.h"
#include "ImageDecoders.h"

#include "formats/images/BitmapView.h"
#include "formats/images/JPGEncoder.h"
#include "rt/image/BitmapData.h"
#include "rt/amf/ByteArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using formats::images::BitmapView;
using formats::images::JPGEncoder;

namespace {

using Bytes = std::vector<uint8_t>;

// A picture with gradients, a disc and a sharp edge.
std::vector<uint32_t> testPicture(int width, int height, uint32_t alpha = 0xFF) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The divisor is at least 1, so a picture one pixel wide does not divide by zero. With
            // width 64, red runs from 0 to 63 * 255 / 63 = 255.
            int r = x * 255 / std::max(1, width - 1);
            int g = y * 255 / std::max(1, height - 1);
            // The squared radius of the disc is a tenth of the area: 64x48 gives 3072 / 10 = 307,
            // a radius of about 17 pixels. For 1x1 the limit is 0, so the only pixel gets 40.
            int b =
                (x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2) < width * height / 10
                    ? 220
                    : 40;
            // The edge is strongest in the top and bottom rows, where green jumps between 0 and
            // 255; at half height it nearly vanishes.
            if (x > width * 3 / 4)
                g = 255 - g;
            pixels[static_cast<size_t>(y) * width + x] =
                alpha << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
    }
    return pixels;
}

Bytes encode(const std::vector<uint32_t>& pixels, int width, int height, double quality) {
    return JPGEncoder(quality).encode(BitmapView{width, height, true, pixels.data(), 0})->bytes();
}

// Peak signal-to-noise ratio in dB over the three colour channels; alpha is left out. The decoded
// picture must have the source's size and three channels, so callers compare the sizes first. A
// mean squared error of 65.025 gives 10 * log10(1000) = 30 dB, and identical pictures give
// infinity, which passes any minimum.
double psnr(const std::vector<uint32_t>& source, const formats_test::DecodedImage& decoded) {
    double sum = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            double expected = (source[i] >> (16 - 8 * c)) & 0xFF;
            double diff = expected - decoded.pixels[3 * i + c];
            sum += diff * diff;
        }
    }
    double mse = sum / (source.size() * 3.0);
    return 10 * std::log10(255.0 * 255.0 / mse);
}

struct Segment {
    uint8_t marker;
    Bytes body; // without the length word
};

// Marker segments up to the start of scan (which is included).
std::vector<Segment> headerSegments(const Bytes& jpeg) {
    std::vector<Segment> segments;
    // Skips the two-byte start-of-image marker, which has no length word.
    size_t offset = 2;
    while (offset + 4 <= jpeg.size() && jpeg[offset] == 0xFF) {
        uint8_t marker = jpeg[offset + 1];
        // The big-endian length counts its own two bytes but not the marker, so the body has
        // length - 2 bytes and the next marker is 2 + length further on.
        size_t length = size_t(jpeg[offset + 2]) << 8 | jpeg[offset + 3];
        segments.push_back({marker, Bytes(jpeg.begin() + static_cast<long>(offset + 4),
                                          jpeg.begin() + static_cast<long>(offset + 2 + length))});
        offset += 2 + length;
        // Entropy-coded data without a length word follows the scan header, so walking on by
        // lengths would misread it.
        if (marker == 0xDA)
            break;
    }
    return segments;
}

// The quantization and Huffman tables of a file, by table id.
struct Tables {
    std::map<int, Bytes> quantizers;
    std::map<int, Bytes> huffman;
};

// Accepts several tables in one segment as well as one table per segment, so files that group
// their tables differently can still be compared.
Tables tablesOf(const Bytes& jpeg) {
    Tables tables;
    for (const Segment& segment : headerSegments(jpeg)) {
        size_t offset = 0;
        if (segment.marker == 0xDB) {
            while (offset + 65 <= segment.body.size()) {
                tables.quantizers[segment.body[offset]] =
                    Bytes(segment.body.begin() + static_cast<long>(offset) + 1,
                          segment.body.begin() + static_cast<long>(offset) + 65);
                offset += 65;
            }
        } else if (segment.marker == 0xC4) {
            while (offset + 17 <= segment.body.size()) {
                size_t count = 0;
                // The 16 bytes after the id count the codes of each length from 1 to 16 bits;
                // their sum is the number of symbol bytes that follow.
                for (int k = 1; k <= 16; ++k)
                    count += segment.body[offset + k];
                tables.huffman[segment.body[offset]] =
                    Bytes(segment.body.begin() + static_cast<long>(offset) + 1,
                          segment.body.begin() + static_cast<long>(offset + 17 + count));
                offset += 17 + count;
            }
        }
    }
    return tables;
}

} // namespace

TEST(JPGEncoder, LibjpegDecodesQualitySeventyCloseToTheSource) {
    // Whole blocks: as close to the source as libjpeg's own encoding at the
    // same quality. Partial blocks are padded with black rather than with
    // the edge pixels, which costs some accuracy along the right and bottom
    // edges of small pictures, but the picture stays close.
    struct Case {
        int width;
        int height;
        double minimum;
    };
    for (const Case& c :
         {Case{64, 48, 30}, Case{200, 152, 30}, Case{61, 45, 25}, Case{10, 10, 20}, Case{1, 1, 15}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<uint32_t> pixels = testPicture(c.width, c.height);
        Bytes jpeg = encode(pixels, c.width, c.height, 70);
        formats_test::DecodedImage decoded = formats_test::decodeJpeg(jpeg);
        ASSERT_TRUE(decoded.isOk) << decoded.error;
        ASSERT_EQ(decoded.width, c.width);
        ASSERT_EQ(decoded.height, c.height);
        double ours = psnr(pixels, decoded);
        EXPECT_GT(ours, c.minimum);
        // Only 64x48 and 200x152 consist of whole blocks; for the other sizes the padding would
        // make the comparison with libjpeg uneven.
        if (c.width % 8 == 0 && c.height % 8 == 0) {
            std::vector<uint8_t> rgb;
            for (uint32_t p : pixels)
                rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
            double reference = psnr(pixels, formats_test::decodeJpeg(formats_test::encodeJpegWithLibjpeg(
                                                rgb, c.width, c.height, 70)));
            EXPECT_GT(ours, reference - 1.0) << "libjpeg reaches " << reference;
        }
    }
}

TEST(JPGEncoder, HeaderSegmentsAreExact) {
    std::vector<uint32_t> pixels = testPicture(300, 200);
    auto segments = headerSegments(encode(pixels, 300, 200, 70));
    ASSERT_EQ(segments.size(), 5u);
    EXPECT_EQ(segments[0].marker, 0xE0);
    EXPECT_EQ(segments[0].body, (Bytes{'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(segments[1].marker, 0xDB);
    // Two tables of one id byte and 64 values: 2 * 65 = 130.
    EXPECT_EQ(segments[1].body.size(), 130u);
    EXPECT_EQ(segments[2].marker, 0xC0);
    // Height comes before width, both big-endian: 0, 200 is 200 and 1, 44 is 256 + 44 = 300. The
    // sampling byte 0x11 in all three components means 4:4:4.
    EXPECT_EQ(segments[2].body, (Bytes{8, 0, 200, 1, 44, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1}));
    EXPECT_EQ(segments[3].marker, 0xC4);
    // Four tables take 4 * 17 = 68 bytes of ids and counts, plus 2 * (12 + 162) = 348 symbols.
    EXPECT_EQ(segments[3].body.size(), 416u);
    EXPECT_EQ(segments[4].marker, 0xDA);
    EXPECT_EQ(segments[4].body, (Bytes{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}));
}

TEST(JPGEncoder, TablesEqualLibjpegsAnnexKTablesAtEachQuality) {
    std::vector<uint32_t> pixels = testPicture(16, 16);
    std::vector<uint8_t> rgb;
    for (uint32_t p : pixels)
        rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    // 49 and 50 lie on both sides of the point where libjpeg changes its scaling formula; 1 and
    // 100 reach the limits of the table values.
    for (int quality : {1, 10, 49, 50, 70, 90, 100}) {
        SCOPED_TRACE("quality " + std::to_string(quality));
        Tables ours = tablesOf(encode(pixels, 16, 16, quality));
        Tables reference = tablesOf(formats_test::encodeJpegWithLibjpeg(rgb, 16, 16, quality));
        EXPECT_EQ(ours.quantizers, reference.quantizers);
        EXPECT_EQ(ours.huffman, reference.huffman);
        EXPECT_EQ(ours.huffman.size(), 4u);
    }
}

TEST(JPGEncoder, QualityIsClampedToOneToHundred) {
    std::vector<uint32_t> pixels = testPicture(20, 12);
    Bytes atOne = encode(pixels, 20, 12, 1);
    EXPECT_EQ(encode(pixels, 20, 12, 0), atOne);
    EXPECT_EQ(encode(pixels, 20, 12, -5), atOne);
    EXPECT_EQ(encode(pixels, 20, 12, 150), encode(pixels, 20, 12, 100));
    JPGEncoder best(150);
    for (int32_t value : best.yTable())
        EXPECT_EQ(value, 1);
    // Quality 50 leaves the base table unscaled, and its first entry is 16.
    EXPECT_EQ(JPGEncoder(50).yTable()[0], 16);
}

TEST(JPGEncoder, PartialBlocksArePaddedWithBlack) {
    // A 10x10 picture codes like a 16x16 one whose extra pixels are black;
    // only the frame size in the header differs.
    std::vector<uint32_t> small = testPicture(10, 10);
    std::vector<uint32_t> padded(16 * 16, 0xFF000000u);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            padded[y * 16 + x] = small[y * 10 + x];
    Bytes a = encode(small, 10, 10, 70);
    Bytes b = encode(padded, 16, 16, 70);
    ASSERT_EQ(a.size(), b.size());
    size_t sizeOffset = 2 + 18 + 134 + 5; // SOI, APP0, DQT, then SOF0's marker, length and precision
    // The frame header stores height and then width in two bytes each, so the low bytes are at +1
    // and +3; the high bytes are 0 for both pictures.
    EXPECT_EQ(a[sizeOffset + 1], 10);
    EXPECT_EQ(b[sizeOffset + 1], 16);
    a[sizeOffset + 1] = a[sizeOffset + 3] = 16;
    EXPECT_EQ(a, b);
}

TEST(JPGEncoder, AlphaIsIgnoredAndEntropyDataIsStuffed) {
    Bytes opaque = encode(testPicture(40, 30, 0xFF), 40, 30, 70);
    Bytes clear = encode(testPicture(40, 30, 0x00), 40, 30, 70);
    EXPECT_EQ(opaque, clear);
    ASSERT_GE(opaque.size(), 4u);
    EXPECT_EQ(opaque[opaque.size() - 2], 0xFF);
    EXPECT_EQ(opaque[opaque.size() - 1], 0xD9);
    // Each segment takes four bytes of marker and length besides its body, so the sum ends at the
    // first entropy-coded byte.
    size_t scanStart = 2;
    for (const Segment& segment : headerSegments(opaque))
        scanStart += 4 + segment.body.size();
    // Stops before the closing FF D9, whose FF is a real marker. Any other FF must be followed by
    // a zero byte, or a decoder would take it for a marker.
    for (size_t i = scanStart; i + 2 < opaque.size(); ++i) {
        if (opaque[i] == 0xFF) {
            EXPECT_EQ(opaque[i + 1], 0x00) << "at " << i;
        }
    }
}

TEST(JPGEncoder, EncodesRuntimeBitmaps) {
    auto bitmap = rt::BitmapData::create(12, 9, false, 0xFF336699);
    bitmap->fillRect(2, 2, 5, 5, 0xFFFF0000);
    // Rebuilds the bitmap row by row as plain pixels, so both encode overloads must give the same
    // file.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            pixels.push_back(bitmap->getPixel32(x, y));
    EXPECT_EQ(JPGEncoder(70).encode(*bitmap)->bytes(), encode(pixels, 12, 9, 70));
}
