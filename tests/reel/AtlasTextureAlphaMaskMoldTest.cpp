/*
 * Checks a one-bit-per-pixel alpha mask through its three sources (pixel vectors, base64 text and
 * bitmap regions), then its hit test and its JSON and XML output. Bits run row by row from the top
 * bit of each 32-bit word, and the text carries six of them per character. One picture recurs: 3
 * by 2 with its first and last pixels opaque, which is the word 0x84000000 and the text hAAAAA, so
 * the routes can be compared with each other.
 */
#include "reel/mold/AtlasTextureAlphaMaskMold.h"

#include "formats/json/JSON.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using reel::mold::AtlasTextureAlphaMaskMold;

namespace {

// Black in both, so the two differ in the alpha byte alone.
constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kClear = 0x00000000;

} // namespace

TEST(AtlasTextureAlphaMaskMold, EncodesAndDecodesTheThreeByTwoExample) {
    // opaque, clear, clear / clear, clear, opaque
    const std::vector<uint32_t> pixels = {kOpaque, kClear, kClear, kClear, kClear, kOpaque};
    auto encoded = AtlasTextureAlphaMaskMold::fromPixelVector(3, 2, pixels);
    // Pixels 0 and 5 are opaque, so bits 31 and 26 are set: 0x80000000 + 0x04000000.
    EXPECT_EQ(encoded->m_Bits, std::vector<uint32_t>({0x84000000}));
    // The first six bits, 100001, are 33, which is h. A full word takes six characters, since five
    // hold just 30 bits, and the four spare bits are zero.
    EXPECT_EQ(encoded->bitsString(), "hAAAAA");

    auto decoded = AtlasTextureAlphaMaskMold::fromBitsString(3, 2, "hAAAAA");
    EXPECT_EQ(decoded->m_Bits, std::vector<uint32_t>({0x84000000}));
    EXPECT_EQ(decoded->m_Width, 3);
    EXPECT_EQ(decoded->m_Height, 2);
    EXPECT_EQ(decoded->bitsString(), "hAAAAA");
}

TEST(AtlasTextureAlphaMaskMold, LeavesTheCallersPixelsAsTheyAre) {
    std::vector<uint32_t> pixels = {kOpaque, kClear, kClear, kClear, kClear, kOpaque};
    // The copy is taken before the call, so a write into the caller's vector would show up as a
    // difference.
    const std::vector<uint32_t> before = pixels;
    (void)AtlasTextureAlphaMaskMold::fromPixelVector(3, 2, pixels);
    EXPECT_EQ(pixels, before);
}

TEST(AtlasTextureAlphaMaskMold, DecodesWholeWordsOnly) {
    struct Case {
        std::string text;
        std::vector<uint32_t> words;
    };
    // Six bits per character, and a remainder under 32 bits is dropped. The 1 by 1 size passed
    // below does not limit the result: 16 characters still give three words.
    const std::vector<Case> cases = {
        {std::string(16, '/'), {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}}, // 96 bits
        {std::string(5, '/'), {}},                                    // 30 bits
        {"", {}},
        // Characters outside the alphabet read as six clear bits.
        {"h=*AAA", {0x84000000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AtlasTextureAlphaMaskMold::fromBitsString(1, 1, c.text)->m_Bits, c.words) << c.text;
}

TEST(AtlasTextureAlphaMaskMold, CountsAnyAlphaAsOpaque) {
    // The colours work against the alpha: black with alpha 1 must count as opaque, white with
    // alpha 0 as clear.
    auto mask =
        AtlasTextureAlphaMaskMold::fromPixelVector(2, 1, std::vector<uint32_t>{0x01000000, 0x00FFFFFF});
    EXPECT_TRUE(mask->isOpaqueParametric(0, 0));
    EXPECT_FALSE(mask->isOpaqueParametric(1, 0));
}

TEST(AtlasTextureAlphaMaskMold, HitTestsAtRelativePositions) {
    auto mask = AtlasTextureAlphaMaskMold::fromBitsString(3, 2, "hAAAAA");
    auto single = AtlasTextureAlphaMaskMold::fromPixelVector(1, 1, std::vector<uint32_t>{kOpaque});
    // Six characters are 36 bits, so one word of ones is kept for a mask that has 4096 pixels.
    auto shortText = AtlasTextureAlphaMaskMold::fromBitsString(64, 64, "//////");
    struct Case {
        const AtlasTextureAlphaMaskMold* mask;
        double x;
        double y;
        bool isOpaque;
    };
    // The expected index is round(x * (width - 1)) + width * round(y * (height - 1)). For (1, 0.5)
    // on the 3 by 2 mask that is 2 + 3 * 1 = 5. The pointers are borrowed, so the masks above must
    // outlive this table.
    const std::vector<Case> cases = {
        {mask.get(), 0, 0, true},     // the first pixel
        {mask.get(), 1, 1, true},     // the last pixel (2, 1)
        {mask.get(), 0.5, 0, false},  // (1, 0)
        {mask.get(), 0.25, 0, false}, // 0.5 rounds half up to (1, 0)
        {mask.get(), 1, 0.5, true},   // 0.5 rounds half up to (2, 1)
        {mask.get(), 0, 1, false},    // (0, 1)
        {mask.get(), 2.5, 0, true},   // x 5 is pixel 5, the next row's last: no clamping
        {mask.get(), -1, 0, false},   // a negative index
        {mask.get(), 0, -100, false}, // a very negative index
        {single.get(), 0, 0, true},     {single.get(), 0.7, 0.3, true},
        {single.get(), 1, 1, true},     {shortText.get(), 0, 0, true}, // inside the one decoded word
        {shortText.get(), 1, 1, false},                                // past the bits the text gave
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mask->isOpaqueParametric(c.x, c.y), c.isOpaque) << c.x << ", " << c.y;
}

TEST(AtlasTextureAlphaMaskMold, SizesMasksBuiltFromBitmapsByQuality) {
    const rt::BitmapData bitmap(100, 61, true, 0);
    const rt::Rectangle region(0, 0, 100, 61);
    struct Case {
        double quality;
        int32_t width;
        int32_t height;
    };
    // A quality below 1 multiplies the size and one above 1 divides it, so 0.5 and 2 agree, with
    // 61 / 2 = 30.5 going up to 31. A negative one gives the side in pixels, held to the region's
    // own size: -200 leaves 100 by 61.
    const std::vector<Case> cases = {
        {0.5, 50, 31}, {2, 50, 31}, {-16, 16, 16}, {-200, 100, 61}, {1, 100, 61}};
    for (const Case& c : cases) {
        auto mask = AtlasTextureAlphaMaskMold::fromBitmapData(bitmap, region, c.quality);
        EXPECT_EQ(mask->m_Width, c.width) << c.quality;
        EXPECT_EQ(mask->m_Height, c.height) << c.quality;
        // Rounded up to whole words: 50 * 31 = 1550 bits need 49.
        EXPECT_EQ(mask->m_Bits.size(), (size_t(c.width) * size_t(c.height) + 31) / 32) << c.quality;
    }
    try {
        (void)AtlasTextureAlphaMaskMold::fromBitmapData(bitmap, region, 0);
        FAIL() << "quality 0 was accepted";
    } catch (const rt::Error& error) {
        EXPECT_STREQ(error.what(), "Attempt to create alphaMask with quality 0");
    }
}

TEST(AtlasTextureAlphaMaskMold, MasksTheAlphaOfARegion) {
    // 6 x 4 bitmap; the region (2, 1, 3, 2) holds opaque pixels at (2, 1) and (4, 2).
    rt::BitmapData bitmap(6, 4, true, 0);
    // Opaque pixels outside the region: this row lies just above it, and (5, 1) just right of its
    // last column, 4. Either would set extra bits if the region's edges were misread.
    bitmap.fillRect(0, 0, 6, 1, 0xFFFF0000);
    bitmap.setPixel32(2, 1, 0xFF00FF00);
    // Half-transparent, yet its bit is set. In the mask it is (4 - 2, 2 - 1) = (2, 1), which is
    // index 5.
    bitmap.setPixel32(4, 2, 0x800000FF);
    bitmap.setPixel32(5, 1, 0xFFFFFFFF);
    auto mask = AtlasTextureAlphaMaskMold::fromBitmapData(bitmap, rt::Rectangle(2, 1, 3, 2), 1);
    EXPECT_EQ(mask->m_Width, 3);
    EXPECT_EQ(mask->m_Height, 2);
    EXPECT_EQ(mask->m_Bits, std::vector<uint32_t>({0x84000000}));
    EXPECT_EQ(mask->bitsString(), "hAAAAA");
}

TEST(AtlasTextureAlphaMaskMold, WritesJsonAndXml) {
    auto mask = AtlasTextureAlphaMaskMold::fromBitsString(3, 2, "hAAAAA");
    EXPECT_EQ(formats::json::JSON::encode(rt::Value(mask->toJSON())),
              R"({"width":3,"height":2,"bitsString":"hAAAAA"})");
    EXPECT_EQ(mask->toXML()->toXMLString(), R"(<texture width="3" height="2" bitsString="hAAAAA"/>)");

    // A mask read from AMF 3 has bits but no text: the text is made from the bits.
    AtlasTextureAlphaMaskMold fromBits;
    fromBits.set("width", 3);
    fromBits.set("height", 2);
    fromBits.set("bits", rt::Value(rt::VectorUint::create({0x84000000})));
    // Asking for the text does not build it from the bits; the JSON output below does.
    EXPECT_FALSE(fromBits.bitsString().has_value());
    EXPECT_EQ(formats::json::JSON::encode(rt::Value(fromBits.toJSON())),
              R"({"width":3,"height":2,"bitsString":"hAAAAA"})");
}

TEST(AtlasTextureAlphaMaskMold, MapsTheAlphabet) {
    EXPECT_EQ(AtlasTextureAlphaMaskMold::intToBase64Char(0), "A");
    EXPECT_EQ(AtlasTextureAlphaMaskMold::intToBase64Char(33), "h");
    EXPECT_EQ(AtlasTextureAlphaMaskMold::intToBase64Char(63), "/");
    EXPECT_EQ(AtlasTextureAlphaMaskMold::intToBase64Char(64), "");
    EXPECT_EQ(AtlasTextureAlphaMaskMold::base64CharToInt("h"), 33);
    EXPECT_EQ(AtlasTextureAlphaMaskMold::base64CharToInt("+"), 62);
    // Unknown characters and strings longer than one character give 0, the same value as A, so a
    // caller cannot tell bad input from clear bits.
    EXPECT_EQ(AtlasTextureAlphaMaskMold::base64CharToInt("="), 0);
    EXPECT_EQ(AtlasTextureAlphaMaskMold::base64CharToInt("hh"), 0);
}
