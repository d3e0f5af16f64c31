/*
 * Builds masks of one opacity bit per pixel, answers hit tests on them and writes them as JSON or
 * XML. Bits run row by row, highest bit first, in 32-bit words, and the text form holds the same
 * bits six to a character. encodeBits makes words and text together, while fromBitsString rebuilds
 * the words from text. The text is optional: setting the bits through the class accessor drops it,
 * and the writers then derive it from the words.
 */
#include "reel/mold/AtlasTextureAlphaMaskMold.h"

#include "reel/mold/MoldValues.h"
#include "reel/mold/Require.h"
#include "rt/geom/Matrix.h"
#include "rt/geom/Rectangle.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Num.h"
#include "rt/lang/XML.h"

#include <pugixml.hpp>

#include <array>
#include <cmath>

namespace reel::mold {

namespace {

// Alphabet index per byte; -1 outside the alphabet. Built at compile time, so
// every decoder shares it.
constexpr std::array<int8_t, 256> kBase64Ints = [] {
    std::array<int8_t, 256> table{};
    // Zero is a valid index, so bytes outside the alphabet need a mark of their own.
    table.fill(-1);
    for (size_t index = 0; index < AtlasTextureAlphaMaskMold::kBase64Chars.size(); ++index)
        table[static_cast<uint8_t>(AtlasTextureAlphaMaskMold::kBase64Chars[index])] =
            static_cast<int8_t>(index);
    return table;
}();

constexpr size_t kBitsPerWord = 32;
constexpr size_t kBitsPerChar = 6;

size_t roundUp(size_t value, size_t step) {
    // roundUp(33, 32) is (33 + 31) / 32 * 32 = 64; an exact multiple stays as it is.
    return (value + step - 1) / step * step;
}

// Packs `count` bits (bitAt(i) for i < count, clear after) into words and
// text: whole words only, and characters up to the next multiple of six.
template <typename BitAt>
void encodeBits(size_t count, BitAt bitAt, std::vector<uint32_t>& words, std::string& text) {
    // For 33 bits the inner call gives 64 and the outer 66, so the loop makes two words and eleven
    // characters. The last two bits reach only the text.
    const size_t padded = roundUp(roundUp(count, kBitsPerWord), kBitsPerChar);
    words.reserve(padded / kBitsPerWord);
    text.reserve(padded / kBitsPerChar);
    uint32_t word = 0;
    size_t wordBits = 0;
    uint32_t character = 0;
    size_t charBits = 0;
    for (size_t index = 0; index < padded; ++index) {
        // The index is tested first, so bitAt is not called for the padding.
        const uint32_t bit = index < count && bitAt(index) ? 1 : 0;
        word = word << 1 | bit;
        if (++wordBits == kBitsPerWord) {
            words.push_back(word);
            word = 0;
            wordBits = 0;
        }
        character = character << 1 | bit;
        if (++charBits == kBitsPerChar) {
            text += AtlasTextureAlphaMaskMold::kBase64Chars[character];
            character = 0;
            charBits = 0;
        }
    }
}

// Math.min: NaN when either side is NaN.
double minNumber(double first, double second) {
    // A comparison with NaN is false, so without this test a NaN in first would be lost and second
    // returned.
    if (std::isnan(first) || std::isnan(second))
        return rt::num::kNaN;
    return first < second ? first : second;
}

// Takes a uint, int or Number vector or a plain list and turns each element into 32 unsigned bits:
// an int of -1 becomes 0xFFFFFFFF. A nullish value gives no bits.
std::vector<uint32_t> bitsFromValue(const rt::Value& value) {
    if (value.isNullish())
        return {};
    if (auto words = value.as<rt::VectorUint>())
        return words->items();
    std::vector<uint32_t> bits;
    if (auto words = value.as<rt::VectorInt>()) {
        for (int32_t word : words->items())
            bits.push_back(static_cast<uint32_t>(word));
    } else if (auto numbers = value.as<rt::VectorNumber>()) {
        for (double word : numbers->items())
            bits.push_back(rt::num::toUint32(word));
    } else if (const std::vector<rt::Value>* items = detail::listItems(value)) {
        for (const rt::Value& word : *items)
            bits.push_back(word.toUint32());
    } else {
        detail::throwNotAList("AtlasTextureAlphaMaskMold", "bits", value);
    }
    return bits;
}

} // namespace

RT_DEFINE_CLASS(AtlasTextureAlphaMaskMold, "reel.mold", rt::Object,
                [](rt::ClassBuilder<AtlasTextureAlphaMaskMold>& c) {
                    c.field("width", &AtlasTextureAlphaMaskMold::m_Width)
                        .field("height", &AtlasTextureAlphaMaskMold::m_Height)
                        .accessor(
                            "bits",
                            [](const AtlasTextureAlphaMaskMold& mask) {
                                return rt::Value(rt::VectorUint::create(mask.m_Bits));
                            },
                            [](AtlasTextureAlphaMaskMold& mask, const rt::Value& value) {
                                mask.m_Bits = bitsFromValue(value);
                                // The text described the old bits.
                                mask.m_BitsString.reset();
                            });
                })

// ---- making masks ---------------------------------------------------------------------------

std::shared_ptr<AtlasTextureAlphaMaskMold> AtlasTextureAlphaMaskMold::fromJSON(const rt::Value& object) {
    const int32_t width = require(object, "width").toInt32();
    const int32_t height = require(object, "height").toInt32();
    rt::Value bitsString = require(object, "bitsString");
    detail::checkNotNull(bitsString, "AtlasTextureAlphaMaskMold.fromJSON", "bitsString");
    return fromBitsString(width, height, bitsString.toString());
}

std::shared_ptr<AtlasTextureAlphaMaskMold>
AtlasTextureAlphaMaskMold::fromBitsString(int32_t width, int32_t height, std::string_view bitsString) {
    auto mask = std::make_shared<AtlasTextureAlphaMaskMold>();
    mask->m_Width = width;
    mask->m_Height = height;
    mask->m_BitsString = std::string(bitsString);
    // Eleven characters hold 66 bits, so 66 / 32 reserves two words.
    mask->m_Bits.reserve(bitsString.size() * kBitsPerChar / kBitsPerWord);
    // Up to 31 pending bits plus one character's 6.
    uint64_t pending = 0;
    size_t pendingBits = 0;
    for (unsigned char byte : bitsString) {
        // The text counts in UTF-16 units: a UTF-8 continuation byte adds
        // nothing, a four-byte sequence (a surrogate pair) adds two units.
        if ((byte & 0xC0) == 0x80)
            continue;
        const int units = byte >= 0xF0 ? 2 : 1;
        const int8_t index = kBase64Ints[byte];
        // A character outside the alphabet counts as six clear bits, so the bits after it keep
        // their positions.
        const uint64_t value = byte < 0x80 && index >= 0 ? static_cast<uint64_t>(index) : 0;
        for (int unit = 0; unit < units; ++unit) {
            pending = pending << kBitsPerChar | value;
            pendingBits += kBitsPerChar;
            // Six characters make 36 pending bits: the upper 32 become a word and 4 stay for the
            // next.
            if (pendingBits >= kBitsPerWord) {
                pendingBits -= kBitsPerWord;
                mask->m_Bits.push_back(static_cast<uint32_t>(pending >> pendingBits));
                pending &= (uint64_t(1) << pendingBits) - 1;
            }
        }
    }
    // Bits short of a whole word are dropped. For the eleven characters that 33 pixels make, these
    // are the 2 bits of padding.
    return mask;
}

std::shared_ptr<AtlasTextureAlphaMaskMold>
AtlasTextureAlphaMaskMold::fromPixelVector(int32_t width, int32_t height,
                                           std::span<const uint32_t> pixelVector) {
    auto mask = std::make_shared<AtlasTextureAlphaMaskMold>();
    mask->m_Width = width;
    mask->m_Height = height;
    std::string text;
    // A pixel counts as opaque when its alpha byte is not zero: 0x01000000 passes, 0x00FFFFFF does
    // not.
    encodeBits(
        pixelVector.size(), [&](size_t index) { return pixelVector[index] > 0xFFFFFFu; }, mask->m_Bits, text);
    mask->m_BitsString = std::move(text);
    return mask;
}

std::shared_ptr<AtlasTextureAlphaMaskMold>
AtlasTextureAlphaMaskMold::fromBitmapData(const rt::BitmapData& bmd, const rt::Rectangle& bmdRegion,
                                          double alphaMaskQuality) {
    if (alphaMaskQuality == 0)
        throw rt::Error("Attempt to create alphaMask with quality 0");
    double width = 0;
    double height = 0;
    if (alphaMaskQuality < 0) {
        // A negative quality is the side of a square mask: -16 asks for 16 by 16, whatever the
        // region's shape.
        width = height = rt::num::toInt32(-alphaMaskQuality);
    } else if (alphaMaskQuality <= 1) {
        // Up to 1 the quality multiplies: 0.5 on a 25 by 10 region gives ceil(12.5) = 13 by 5.
        width = std::ceil(bmdRegion.width * alphaMaskQuality);
        height = std::ceil(bmdRegion.height * alphaMaskQuality);
    } else {
        // Above 1 it divides, so 2 gives the same 13 by 5.
        width = std::ceil(bmdRegion.width / alphaMaskQuality);
        height = std::ceil(bmdRegion.height / alphaMaskQuality);
    }
    // The mask gets no larger than its region: quality -16 on a 10 by 40 region ends as 10 by 16.
    const int32_t maskWidth = rt::num::toInt32(minNumber(width, bmdRegion.width));
    const int32_t maskHeight = rt::num::toInt32(minNumber(height, bmdRegion.height));

    // Maps the region onto the mask's rectangle.
    const double scaleX = maskWidth / bmdRegion.width;
    const double scaleY = maskHeight / bmdRegion.height;
    // The offsets bring the region's corner to the origin. With scaleX 0.5 and a region x of 100,
    // a source x of 100 lands on 50 - 50 = 0.
    const rt::Matrix matrix(scaleX, 0, 0, scaleY, -scaleX * bmdRegion.x, -scaleY * bmdRegion.y);
    // Starts fully transparent, so parts of the region that the source does not cover become clear
    // bits.
    auto scaled = rt::BitmapData::create(maskWidth, maskHeight, true, 0);
    scaled->draw(bmd, matrix, std::nullopt, std::nullopt, true);
    // The pixels must be read before dispose gives up the bitmap.
    const std::vector<uint32_t> pixels = scaled->getVector(scaled->rect());
    scaled->dispose();
    return fromPixelVector(maskWidth, maskHeight, pixels);
}

std::string_view AtlasTextureAlphaMaskMold::intToBase64Char(int32_t input) {
    // Input outside the alphabet's range gives an empty view, not an error.
    if (input < 0 || input >= static_cast<int32_t>(kBase64Chars.size()))
        return {};
    return kBase64Chars.substr(static_cast<size_t>(input), 1);
}

int32_t AtlasTextureAlphaMaskMold::base64CharToInt(std::string_view input) {
    // Text that is not a single byte gives 0, as does a byte outside the alphabet; the alphabet's
    // first character gives 0 too.
    if (input.size() != 1)
        return 0;
    const int8_t index = kBase64Ints[static_cast<unsigned char>(input.front())];
    return index < 0 ? 0 : index;
}

// ---- hit test -------------------------------------------------------------------------------

bool AtlasTextureAlphaMaskMold::isOpaqueParametric(double paramX, double paramY) const {
    // Parameters from 0 to 1 span the first to the last column: with a width of 5, 0.5 gives
    // round(0.5 * 4) = 2. The 64-bit type keeps the index sum below from overflowing.
    const int64_t x = rt::num::toInt32(rt::num::round(paramX * (double(m_Width) - 1)));
    const int64_t y = rt::num::toInt32(rt::num::round(paramY * (double(m_Height) - 1)));
    // Taken as unsigned 32 bits: a negative index lands far past the bits.
    const uint32_t index = static_cast<uint32_t>(static_cast<uint64_t>(x + y * m_Width));
    const size_t word = index / kBitsPerWord;
    // Whatever lies past the stored words is transparent, so an empty mask has no hits.
    if (word >= m_Bits.size())
        return false;
    // Index 33 is in word 1 and is shifted right by 31 - 1 = 30, as the first pixel of a word sits
    // in its highest bit.
    return (m_Bits[word] >> (kBitsPerWord - 1 - index % kBitsPerWord) & 1) != 0;
}

// ---- writing --------------------------------------------------------------------------------

std::string AtlasTextureAlphaMaskMold::textOfBits() const {
    std::vector<uint32_t> words;
    std::string text;
    // Covers whole words, since the mask does not store how many bits were padding: one word gives
    // 36 bits, or six characters. The rebuilt words are discarded.
    encodeBits(
        m_Bits.size() * kBitsPerWord,
        [&](size_t index) {
            return (m_Bits[index / kBitsPerWord] >> (kBitsPerWord - 1 - index % kBitsPerWord) & 1) != 0;
        },
        words, text);
    return text;
}

rt::ObjectPtr AtlasTextureAlphaMaskMold::toJSON() const {
    auto json = rt::Object::create();
    json->set("width", m_Width);
    json->set("height", m_Height);
    // Stored text comes first, so a mask made from text is written back unchanged, even with
    // characters outside the alphabet.
    json->set("bitsString", m_BitsString ? *m_BitsString : textOfBits());
    return json;
}

std::shared_ptr<rt::XML> AtlasTextureAlphaMaskMold::toXML() const {
    auto xml = std::make_shared<rt::XML>();
    appendXML(xml->document());
    return xml;
}

void AtlasTextureAlphaMaskMold::appendXML(pugi::xml_node parent) const {
    pugi::xml_node element = parent.append_child("texture");
    element.append_attribute("width").set_value(std::to_string(m_Width).c_str());
    element.append_attribute("height").set_value(std::to_string(m_Height).c_str());
    // The same choice as in toJSON, so both forms carry the same text.
    const std::string text = m_BitsString ? *m_BitsString : textOfBits();
    element.append_attribute("bitsString").set_value(text.c_str());
}

} // namespace reel::mold
