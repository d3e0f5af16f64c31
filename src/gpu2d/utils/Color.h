/*
 * Packs and unpacks 32-bit colours at compile time or run time: blue sits in bits 0-7, green in
 * 8-15, red in 16-23 and alpha in 24-31.
 */
#pragma once

#include <cstdint>

namespace gpu2d::utils {

// Colour constants (0xRRGGBB) and packing helpers. Components are not
// masked: a component above 255 spills into its neighbour.
class Color {
public:
    // The named constants leave the alpha byte at 0, so getAlpha gives 0 for each of them.
    static constexpr uint32_t WHITE = 0xFFFFFF;
    static constexpr uint32_t SILVER = 0xC0C0C0;
    static constexpr uint32_t GRAY = 0x808080;
    static constexpr uint32_t BLACK = 0x000000;
    static constexpr uint32_t RED = 0xFF0000;
    static constexpr uint32_t MAROON = 0x800000;
    static constexpr uint32_t YELLOW = 0xFFFF00;
    static constexpr uint32_t OLIVE = 0x808000;
    static constexpr uint32_t LIME = 0x00FF00;
    static constexpr uint32_t GREEN = 0x008000;
    static constexpr uint32_t AQUA = 0x00FFFF;
    static constexpr uint32_t TEAL = 0x008080;
    static constexpr uint32_t BLUE = 0x0000FF;
    static constexpr uint32_t NAVY = 0x000080;
    static constexpr uint32_t FUCHSIA = 0xFF00FF;
    static constexpr uint32_t PURPLE = 0x800080;

    Color() = delete;

    static constexpr int32_t getAlpha(uint32_t color) { return static_cast<int32_t>((color >> 24) & 0xff); }
    static constexpr int32_t getRed(uint32_t color) { return static_cast<int32_t>((color >> 16) & 0xff); }
    static constexpr int32_t getGreen(uint32_t color) { return static_cast<int32_t>((color >> 8) & 0xff); }
    static constexpr int32_t getBlue(uint32_t color) { return static_cast<int32_t>(color & 0xff); }

    // For example, rgb(255, 128, 0) gives 0xFF0000 | 0x008000 = 0xFF8000, with the alpha byte left
    // at 0.
    static constexpr uint32_t rgb(int32_t red, int32_t green, int32_t blue) {
        return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
               static_cast<uint32_t>(blue);
    }
    static constexpr uint32_t argb(int32_t alpha, int32_t red, int32_t green, int32_t blue) {
        // The cast to unsigned comes before the shift because 255 << 24 does not fit in a signed
        // 32-bit integer. argb(255, 255, 128, 0) gives 0xFFFF8000.
        return (static_cast<uint32_t>(alpha) << 24) | rgb(red, green, blue);
    }
};

} // namespace gpu2d::utils
