/*
 * Supplies a complete built-in font from two constant tables: the one-bit page is expanded into a
 * 32-bit bitmap that becomes a texture, and the glyph table is written out as an XML description.
 * The glyph rectangles in the description are positions on that page, so the two tables have to
 * change together.
 */
#include "gpu2d/text/MiniBitmapFont.h"

#include "gpu2d/textures/Texture.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/XML.h"

#include <string>

namespace gpu2d::text {

std::shared_ptr<rt::BitmapData> MiniBitmapFont::bitmapData() {
    auto bitmap = rt::BitmapData::create(BITMAP_WIDTH, BITMAP_HEIGHT, true, 0x0);
    std::span<uint32_t> pixels = bitmap->pixels();
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The page width of 128 is a multiple of 32, so a row starts on a new word: the pixel at x
        // 5, y 2 has i = 261 and is read from word 8, bit 26.
        const uint32_t word = PAGE_BITS[i / 32];
        if ((word >> (31 - i % 32)) & 1u)
            pixels[i] = 0xffffffff;
    }
    return bitmap;
}

textures::TexturePtr MiniBitmapFont::texture() {
    return textures::Texture::fromBitmapData(bitmapData(), false, false, 1, "bgra", false);
}

const std::shared_ptr<const rt::XML>& MiniBitmapFont::xml() {
    static const std::shared_ptr<const rt::XML> description = [] {
        std::string text =
            "<font>"
            "<info face=\"mini\" size=\"8\" bold=\"0\" italic=\"0\" smooth=\"0\"/>"
            "<common lineHeight=\"8\" base=\"7\" scaleW=\"128\" scaleH=\"64\" pages=\"1\" packed=\"0\"/>";
        // Taken from the table, so the count agrees with the entries written below.
        text += "<chars count=\"" + std::to_string(GLYPHS.size()) + "\">";
        for (const Glyph& glyph : GLYPHS) {
            text += "<char id=\"" + std::to_string(glyph.id) + "\" x=\"" + std::to_string(glyph.x) +
                    "\" y=\"" + std::to_string(glyph.y) + "\" width=\"" + std::to_string(glyph.width) +
                    "\" height=\"" + std::to_string(glyph.height) + "\" xoffset=\"" +
                    std::to_string(glyph.xOffset) + "\" yoffset=\"" + std::to_string(glyph.yOffset) +
                    "\" xadvance=\"" + std::to_string(glyph.xAdvance) + "\"/>";
        }
        text += "</chars></font>";
        return std::shared_ptr<const rt::XML>(rt::XML::parse(text));
    }();
    return description;
}

} // namespace gpu2d::text
