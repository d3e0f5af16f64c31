/*
 * Decodes PNG and JPEG bytes into bitmaps and checks both the pixels and the refusals, then sends
 * bitmaps through the PNG writer and back. The good images come from the test data folder, while
 * the bad ones are built in memory: some are cut short, others are well-formed headers that
 * declare a huge size. Failure is expected as a value, a result that tests false and carries an
 * error text, so the tests look at that text and expect no exception. The oversized case also
 * measures heap growth during the decode where that can be measured.
 */
#include "rt/image/ImageDecoder.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"

#include "support/HeapPeak.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

namespace {

using rt::BitmapData;
using rt::ImageDecoder;
using rt::PngWriter;

std::filesystem::path testData(const char* name) {
    return vex::test::testDataFolder() / "gpu2d" / name;
}

TEST(ImageDecoder, ReadsPngPixelsAsStoredWithTheirTransparency) {
    const ImageDecoder::Result result = ImageDecoder::decodeFile(testData("quadrants.png"));
    ASSERT_TRUE(result) << result.error;
    const BitmapData& bitmap = *result.bitmap;
    EXPECT_EQ(bitmap.width(), 8);
    EXPECT_EQ(bitmap.height(), 8);
    EXPECT_TRUE(bitmap.transparent());
    EXPECT_EQ(bitmap.getPixel32(1, 2), 0xFF00FF00u);
    EXPECT_EQ(bitmap.getPixel32(6, 0), 0xFF0000FFu);
    EXPECT_EQ(bitmap.getPixel32(0, 7), 0xFFFFFF00u);
    // Kept premultiplied, as the runtime stores it.
    EXPECT_EQ(bitmap.premultipliedPixel(7, 7), 0x80808080u);
    // The straight colour is the stored one divided by its alpha: 0x80 * 255 / 0x80 gives 0xFF per
    // channel, so half-transparent white comes back as white.
    EXPECT_EQ(bitmap.getPixel32(7, 7), 0x80FFFFFFu);
}

TEST(ImageDecoder, ReadsJpegAsAnOpaqueBitmap) {
    const ImageDecoder::Result result = ImageDecoder::decodeFile(testData("solid.jpg"));
    ASSERT_TRUE(result) << result.error;
    const BitmapData& bitmap = *result.bitmap;
    EXPECT_EQ(bitmap.width(), 16);
    EXPECT_EQ(bitmap.height(), 8);
    EXPECT_FALSE(bitmap.transparent());
    // Two opposite corners and one inner point: (15, 7) is the last pixel of a 16 x 8 image, so a
    // wrong row length or a short last row would show here.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{15, 7}, std::pair{8, 3}}) {
        const uint32_t pixel = bitmap.getPixel32(x, y);
        EXPECT_EQ(pixel >> 24, 0xFFu);
        // Lossy, but close at quality 100.
        EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 0x33, 2);
        EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 0x66, 2);
        EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 0xCC, 2);
    }
}

TEST(ImageDecoder, RefusesWhatItCannotRead) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* errorStart;
    };
    // A valid file to cut short below. Its first 20 bytes hold the 8-byte signature, the length
    // and type of the header chunk and 4 of that chunk's 13 data bytes, so it is recognised as PNG
    // and must fail inside the PNG reader.
    const std::vector<uint8_t> png = PngWriter::encode(*BitmapData::create(4, 4)).bytes;
    const Case cases[] = {
        {{}, "ImageDecoder: the data is neither PNG nor JPEG"},
        {{'G', 'I', 'F', '8', '9', 'a'}, "ImageDecoder: the data is neither PNG nor JPEG"},
        {std::vector<uint8_t>(png.begin(), png.begin() + 20), "ImageDecoder: bad PNG: "},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}, "ImageDecoder: bad JPEG: "},
    };
    for (const Case& each : cases) {
        const ImageDecoder::Result result = ImageDecoder::decode(each.bytes);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.bitmap, nullptr);
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test. The rest of the message may vary.
        EXPECT_EQ(result.error.rfind(each.errorStart, 0), 0u) << result.error;
    }
    EXPECT_FALSE(ImageDecoder::decodeFile(testData("missing.png")));
    // A folder (an asset path without its file name) is refused, not thrown on.
    vex::test::TempDir folder;
    const ImageDecoder::Result fromFolder = ImageDecoder::decodeFile(folder.path());
    EXPECT_FALSE(fromFolder);
    EXPECT_EQ(fromFolder.error.rfind("ImageDecoder: not a file: ", 0), 0u) << fromFolder.error;
}

// Headers that declare 60000 x 60000 pixels, followed by no image data.
std::vector<uint8_t> hugeJpegHeader() {
    std::vector<uint8_t> bytes = {0xFF, 0xD8};
    // One quantisation table of ones.
    const uint8_t quantisation[] = {0xFF, 0xDB, 0x00, 0x43, 0x00};
    bytes.insert(bytes.end(), std::begin(quantisation), std::end(quantisation));
    // The segment length 0x0043 is 67: its own two bytes, the table's id byte and these 64
    // entries.
    bytes.insert(bytes.end(), 64, 0x01);
    const uint8_t rest[] = {
        // Progressive frame: 8 bits, height and width 0xEA60, one component 1/1 on table 0.
        0xFF, 0xC2, 0x00, 0x0B, 0x08, 0xEA, 0x60, 0xEA, 0x60, 0x01, 0x01, 0x11, 0x00,
        // First scan: the DC coefficients of that component.
        0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00,
        // End of image.
        0xFF, 0xD9};
    bytes.insert(bytes.end(), std::begin(rest), std::end(rest));
    return bytes;
}

std::vector<uint8_t> hugePngHeader() {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends one PNG chunk: length, type, data, checksum. The length counts the data alone, so it
    // is taken before the type is put in front.
    auto chunk = [&bytes](const char* type, std::vector<uint8_t> data) {
        const uint32_t length = static_cast<uint32_t>(data.size());
        // Most significant byte first, as PNG requires: a length of 13 is written as 0, 0, 0, 13.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(length >> shift));
        data.insert(data.begin(), type, type + 4);
        // The checksum covers type and data but not the length. It has to be right, or the decoder
        // could refuse the chunk for its checksum and the size limit would go untested.
        const uint32_t crc = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
        bytes.insert(bytes.end(), data.begin(), data.end());
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(crc >> shift));
    };
    // Width and height 60000, 8-bit RGBA.
    chunk("IHDR", {0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60, 8, 6, 0, 0, 0});
    chunk("IDAT", {});
    chunk("IEND", {});
    return bytes;
}

TEST(ImageDecoder, RefusesOversizedImagesBeforeAllocatingForThem) {
    for (const std::vector<uint8_t>& bytes : {hugeJpegHeader(), hugePngHeader()}) {
        // Declared outside the lambda so that the result outlives the measured call and its error
        // can be checked.
        ImageDecoder::Result result;
        const std::optional<size_t> peak =
            vex::test::peakHeapGrowth([&] { result = ImageDecoder::decode(bytes); });
        EXPECT_EQ(result.error, "ImageDecoder: an image of 60000 x 60000 pixels is beyond the bitmap limits");
        // Without a measurement only the error text is checked. At four bytes a pixel the image
        // would need 60000 * 60000 * 4 bytes, about 14.4 GB, so a bound of 16 MiB shows clearly
        // whether pixel memory was requested.
        if (peak) {
            EXPECT_LT(*peak, 16u << 20);
        }
    }
}

TEST(PngWriter, WritesWhatTheDecoderReadsBack) {
    vex::test::TempDir folder;
    auto transparent = BitmapData::create(3, 2, true, 0);
    // These alphas test the rounding: 0x80FF0000 is 0x80800000 premultiplied, and 0x01FFFFFF is
    // 0x01010101, where a single step of error would lose the colour altogether. The pixels left
    // unset stay fully transparent.
    transparent->setPixel32(0, 0, 0xFF102030);
    transparent->setPixel32(1, 0, 0x80FF0000);
    transparent->setPixel32(2, 1, 0x01FFFFFF);
    auto opaque = BitmapData::create(2, 2, false, 0xFF336699);
    opaque->setPixel32(1, 1, 0xFFFFFFFF);

    for (const auto& bitmap : {transparent, opaque}) {
        // Both passes use the same path, so the second write has to replace the first image.
        const std::filesystem::path path = folder.file("shots/image.png");
        ASSERT_TRUE(PngWriter::write(*bitmap, path));
        const ImageDecoder::Result result = ImageDecoder::decodeFile(path);
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.bitmap->transparent(), bitmap->transparent());
        // Premultiplied words survive the straight colour of the file unchanged.
        EXPECT_EQ(std::vector<uint32_t>(result.bitmap->pixels().begin(), result.bitmap->pixels().end()),
                  std::vector<uint32_t>(bitmap->pixels().begin(), bitmap->pixels().end()));
    }
}

} // namespace
