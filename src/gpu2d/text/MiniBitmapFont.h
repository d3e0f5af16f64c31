#pragma once

#include "gpu2d/Forward.h"

#include <array>
#include <cstdint>
#include <memory>

namespace rt {
class BitmapData;
class XML;
} // namespace rt

namespace gpu2d::text {

// The built-in bitmap font "mini": size 8, line height 8, base line 7, no
// smoothing, no kerning, 191 glyphs (codes 32 to 126, 161 to 255 and the
// euro sign) on one 128 x 64 page. The page and the glyph table are our own
// (content/fonts/mini_font.py draws and packs them).
class MiniBitmapFont {
public:
    static constexpr int32_t BITMAP_WIDTH = 128;
    static constexpr int32_t BITMAP_HEIGHT = 64;

    struct Glyph {
        int32_t id;
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        int32_t xOffset;
        int32_t yOffset;
        int32_t xAdvance;
    };
    // The page: one bit per pixel, row by row, 32 pixels per word, the leftmost in the highest bit.
    static const std::array<uint32_t, BITMAP_WIDTH * BITMAP_HEIGHT / 32> PAGE_BITS;
    static const std::array<Glyph, 191> GLYPHS;

    // A new page texture on every read; the caller owns it. It keeps its
    // bitmap to restore itself after a context loss.
    static textures::TexturePtr texture();
    // The page as bitmap data: white glyphs on transparent pixels.
    static std::shared_ptr<rt::BitmapData> bitmapData();
    // The description, built once; every read returns the same object.
    static const std::shared_ptr<const rt::XML>& xml();
};

} // namespace gpu2d::text
