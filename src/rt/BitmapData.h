#pragma once

#include "rt/Object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace rt {

// The runtime's bitmap data: a grid of 32-bit pixels stored as the runtime
// stores them, premultiplied ARGB (0xAARRGGBB with R, G and B already
// multiplied by A / 255), row by row from the top-left. The pixel accessors
// speak straight (unpremultiplied) colour, so a semi-transparent colour read
// back after a write may differ by rounding, as in the runtime.
//
// An opaque bitmap (transparent == false) keeps every alpha at 0xFF.
// Accesses outside the bitmap are ignored (writes) or give 0 (reads).
class BitmapData : public Object {
public:
    // The runtime's largest side and pixel count.
    static constexpr int kMaxSide = 8191;
    static constexpr int kMaxPixels = 16777215;

    // Throws rt::ArgumentError for a size of 0 or beyond the runtime's limits.
    static std::shared_ptr<BitmapData> create(int width, int height, bool transparent = true,
                                              uint32_t fillColor = 0xFFFFFFFF);
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData() override;

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    bool transparent() const { return m_IsTransparent; }

    // Straight colour 0xRRGGBB.
    uint32_t getPixel(int x, int y) const;
    // Straight colour with alpha, 0xAARRGGBB.
    uint32_t getPixel32(int x, int y) const;
    // Keeps the pixel's alpha.
    void setPixel(int x, int y, uint32_t rgb);
    void setPixel32(int x, int y, uint32_t argb);
    // Fills the part of the rectangle inside the bitmap with a straight 0xAARRGGBB.
    void fillRect(int x, int y, int width, int height, uint32_t argb);

    // The stored pixels: premultiplied 0xAARRGGBB, width() per row, no padding.
    std::span<uint32_t> pixels() { return m_Pixels; }
    std::span<const uint32_t> pixels() const { return m_Pixels; }
    uint32_t premultipliedPixel(int x, int y) const;

    // Frees the pixels; the bitmap is then 0 by 0 and every call does nothing.
    void dispose();

    // Colour conversions used wherever pixels move between the two forms.
    static uint32_t premultiply(uint32_t argb);
    static uint32_t unpremultiply(uint32_t premultipliedArgb);

private:
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }

    int m_Width = 0;
    int m_Height = 0;
    bool m_IsTransparent = true;
    std::vector<uint32_t> m_Pixels;
};

} // namespace rt
