#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}
namespace rt {
class BitmapData;
class Rectangle;
class XML;
} // namespace rt

namespace reel::mold {

// Which pixels of an atlas texture are opaque, one bit per mask pixel at a
// resolution of its own (addressed by relative coordinates), for hit tests.
//
// Pixel i = x + y * width is bit 31 - i % 32 of word i / 32 of m_Bits (the
// first pixel is the first word's top bit); a set bit is opaque. The JSON
// form carries the same bit stream as text, six bits per character of the
// Base64 alphabet, most significant first, without "=" padding (it is not the
// Base64 of bytes). The AMF 3 form carries "width", "height" and "bits".
class AtlasTextureAlphaMaskMold : public rt::Object {
    RT_DECLARE_CLASS(AtlasTextureAlphaMaskMold)

public:
    static constexpr std::string_view kAlias = "reel.mold.AtlasTextureAlphaMaskMold";
    static constexpr std::string_view kBase64Chars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    // fromBitsString of the keys "width", "height" and "bitsString" (all required).
    static std::shared_ptr<AtlasTextureAlphaMaskMold> fromJSON(const rt::Value& object);
    // Decodes the text (kept with the mask). Characters outside the alphabet
    // read as six zero bits; bits after the last whole word are dropped.
    static std::shared_ptr<AtlasTextureAlphaMaskMold> fromBitsString(int32_t width, int32_t height,
                                                                     std::string_view bitsString);
    // Encodes 32-bit ARGB pixels, row by row: a pixel above 0xFFFFFF (alpha
    // not 0) is opaque. The bit stream is padded with clear pixels to a whole
    // word and then to a whole character; the caller's pixels are not touched.
    static std::shared_ptr<AtlasTextureAlphaMaskMold> fromPixelVector(int32_t width, int32_t height,
                                                                      std::span<const uint32_t> pixelVector);
    // The mask of the alpha channel of a region of a bitmap, drawn with
    // smoothing at a size set by the quality: q < 0 gives a -q by -q mask,
    // 0 < q <= 1 the region scaled by q, q > 1 the region divided by q (each
    // side rounded up, then no larger than the region's). A quality of 0
    // throws rt::Error "Attempt to create alphaMask with quality 0"; a size
    // of 0 throws the bitmap's rt::ArgumentError.
    static std::shared_ptr<AtlasTextureAlphaMaskMold>
    fromBitmapData(const rt::BitmapData& bmd, const rt::Rectangle& bmdRegion, double alphaMaskQuality);
    // The alphabet's character at input (0..63); "" outside.
    static std::string_view intToBase64Char(int32_t input);
    // The alphabet index of a one-character text; 0 for anything else.
    static int32_t base64CharToInt(std::string_view input);

    // Whether the mask pixel at (paramX, paramY), each 0..1 across the mask
    // and rounded half up, is opaque. Positions are not clamped: outside
    // 0..1 they reach neighbouring rows, and a position past the bits
    // (a negative one included) is transparent.
    bool isOpaqueParametric(double paramX, double paramY) const;

    // {"width", "height", "bitsString"}. The text is the stored one; a mask
    // read from AMF 3 has none, and then it is encoded from m_Bits.
    rt::ObjectPtr toJSON() const;
    // A "texture" element with the attributes "width", "height" and "bitsString".
    std::shared_ptr<rt::XML> toXML() const;
    void appendXML(pugi::xml_node parent) const;

    // The text as read or built; none for a mask read from AMF 3.
    const std::optional<std::string>& bitsString() const { return m_BitsString; }

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<uint32_t> m_Bits;

private:
    std::string textOfBits() const;

    std::optional<std::string> m_BitsString;
};

} // namespace reel::mold
