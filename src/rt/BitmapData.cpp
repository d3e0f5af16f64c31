/*
 * Pixels are kept premultiplied in one row-major vector, and the two static conversions stand
 * between that storage and the straight colours of the accessors. Writes pass through premultiply
 * and straight reads through unpremultiply, after coordinates outside the grid have been filtered
 * out. For an opaque bitmap the constructor, setPixel32 and fillRect force alpha to 0xFF before
 * converting, so the colour is stored unchanged.
 */
#include "rt/BitmapData.h"

#include "rt/Error.h"

#include <algorithm>
#include <string>

namespace rt {

namespace {

uint32_t channel(uint32_t color, int shift) {
    return (color >> shift) & 0xFF;
}

} // namespace

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent, uint32_t fillColor) {
    return std::make_shared<BitmapData>(width, height, transparent, fillColor);
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : m_Width(width), m_Height(height), m_IsTransparent(transparent) {
    // Both sides may pass while the area fails: 8191 x 2049 is 16783359 pixels, above kMaxPixels,
    // whereas 8191 x 2048 still fits.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<int64_t>(width) * height > kMaxPixels)
        throw ArgumentError(
            "BitmapData: invalid size " + std::to_string(width) + " x " + std::to_string(height), 2015);
    if (!transparent)
        fillColor |= 0xFF000000u;
    m_Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                    premultiply(fillColor));
}

BitmapData::~BitmapData() = default;

uint32_t BitmapData::premultiply(uint32_t argb) {
    const uint32_t alpha = channel(argb, 24);
    if (alpha == 0xFF)
        return argb;
    // Adding 127 before dividing rounds to the nearest value: channel 255 at alpha 128 gives
    // (32640 + 127) / 255 = 128.
    const auto scale = [alpha](uint32_t value) { return (value * alpha + 127) / 255; };
    return (alpha << 24) | (scale(channel(argb, 16)) << 16) | (scale(channel(argb, 8)) << 8) |
           scale(channel(argb, 0));
}

uint32_t BitmapData::unpremultiply(uint32_t premultipliedArgb) {
    const uint32_t alpha = channel(premultipliedArgb, 24);
    if (alpha == 0xFF)
        return premultipliedArgb;
    // Alpha 0 must leave here, since the scaling below divides by it.
    if (alpha == 0)
        return 0;
    const auto scale = [alpha](uint32_t value) {
        // The cap is for pixels whose colour exceeds their alpha, which a caller can store through
        // pixels(): 200 at alpha 100 would otherwise give 510 and spill into the next channel.
        return std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha);
    };
    return (alpha << 24) | (scale(channel(premultipliedArgb, 16)) << 16) |
           (scale(channel(premultipliedArgb, 8)) << 8) | scale(channel(premultipliedArgb, 0));
}

uint32_t BitmapData::premultipliedPixel(int x, int y) const {
    if (!contains(x, y))
        return 0;
    return m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
                    static_cast<std::size_t>(x)];
}

uint32_t BitmapData::getPixel(int x, int y) const {
    return getPixel32(x, y) & 0xFFFFFF;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    return unpremultiply(premultipliedPixel(x, y));
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    if (!contains(x, y))
        return;
    // Alpha is the same in both forms, so the stored value can be used without converting back.
    const uint32_t alpha = premultipliedPixel(x, y) & 0xFF000000u;
    setPixel32(x, y, alpha | (rgb & 0xFFFFFF));
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (!contains(x, y))
        return;
    if (!m_IsTransparent)
        argb |= 0xFF000000u;
    m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)] =
        premultiply(argb);
}

void BitmapData::fillRect(int x, int y, int width, int height, uint32_t argb) {
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    // The sum is taken in 64 bits so that a large x + width clips to the edge instead of
    // overflowing. A negative x uses up part of the width: x = -5 with width 8 fills columns 0 to
    // 2.
    const int right =
        static_cast<int>(std::min<int64_t>(m_Width, static_cast<int64_t>(x) + std::max(0, width)));
    const int bottom =
        static_cast<int>(std::min<int64_t>(m_Height, static_cast<int64_t>(y) + std::max(0, height)));
    if (left >= right || top >= bottom)
        return;
    if (!m_IsTransparent)
        argb |= 0xFF000000u;
    const uint32_t stored = premultiply(argb);
    for (int row = top; row < bottom; ++row) {
        auto rowStart = m_Pixels.begin() + static_cast<std::ptrdiff_t>(row) * m_Width;
        std::fill(rowStart + left, rowStart + right, stored);
    }
}

void BitmapData::dispose() {
    m_Pixels.clear();
    m_Pixels.shrink_to_fit();
    // With both sides at 0, contains() is false for every coordinate and fillRect finds an empty
    // range, so neither touches the emptied vector.
    m_Width = 0;
    m_Height = 0;
}

} // namespace rt
