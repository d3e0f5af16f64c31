#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace rt {
class BitmapData;
}

namespace contentc {

// One sprite of an animation library's source, as straight 0xAARRGGBB pixels
// row by row: read from a PNG file or painted from a list of shapes, at the
// library's largest scale factor, and scaled down for the smaller ones.
class SpriteImage {
public:
    // The longest side of a sprite, in pixels: a typing error cannot ask for gigabytes.
    static constexpr int kMaxSide = 4096;

    SpriteImage() = default;
    // A transparent image (throws ContentError for a side below 1).
    SpriteImage(int width, int height);

    // Throws ContentError naming the file when it cannot be read or decoded.
    static SpriteImage fromPng(const std::filesystem::path& path);

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    uint32_t pixel(int x, int y) const { return m_Pixels[static_cast<size_t>(y) * m_Width + x]; }
    const std::vector<uint32_t>& pixels() const { return m_Pixels; }

    // Sets (does not blend) the pixels of the rectangle inside the image.
    void fillRect(int x, int y, int width, int height, uint32_t argb);
    // Sets the pixels whose centres lie inside the ellipse of that bounding box.
    void fillEllipse(int x, int y, int width, int height, uint32_t argb);

    // The image scaled by numerator / denominator (at most 1): each side is
    // rounded up, each pixel the coverage-weighted average of the source
    // pixels under it, in premultiplied space so that transparent pixels do
    // not darken the edges.
    SpriteImage scaled(int numerator, int denominator) const;

    // Copies the image into the bitmap with its top-left at (x, y).
    void copyInto(rt::BitmapData& bitmap, int x, int y) const;

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint32_t> m_Pixels;
};

} // namespace contentc
