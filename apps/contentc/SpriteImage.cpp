/*
 * Builds and resamples sprite pixels in a row-by-row buffer of width times height values, where
 * index row * width + column finds a pixel. A sprite starts either transparent or decoded from a
 * PNG, and the fill methods then overwrite pixels in place. Scaling leaves its source alone and
 * returns a new image, and the last step hands the buffer to a bitmap. The methods index the
 * buffer without checks, so its length must keep matching the two sides.
 */
#include "contentc/SpriteImage.h"

#include "contentc/ContentError.h"

#include "rt/geom/Rectangle.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace contentc {

SpriteImage::SpriteImage(int width, int height) : m_Width(width), m_Height(height) {
    // The sides are checked before the allocation, because a negative side cast to size_t would
    // ask for an enormous buffer.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw ContentError("a sprite of " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels (each side must be 1 to " + std::to_string(kMaxSide) + ")");
    m_Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

SpriteImage SpriteImage::fromPng(const std::filesystem::path& path) {
    const rt::ImageDecoder::Result decoded = rt::ImageDecoder::decodeFile(path);
    if (!decoded)
        throw ContentError("cannot read the image " + path.string() + ": " + decoded.error);
    const rt::BitmapData& bitmap = *decoded.bitmap;
    SpriteImage image(bitmap.width(), bitmap.height());
    // Replaces the zero-filled buffer with the whole bitmap; the constructor has already refused
    // pictures over the side limit.
    image.m_Pixels = bitmap.getVector(bitmap.rect());
    return image;
}

void SpriteImage::fillRect(int x, int y, int width, int height, uint32_t argb) {
    // Clips the rectangle to the image: x = -3 with width 5 gives left 0 and right 2, so two
    // columns are filled.
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    const int right = std::min(m_Width, x + width);
    const int bottom = std::min(m_Height, y + height);
    for (int row = top; row < bottom; ++row)
        std::fill_n(m_Pixels.begin() + static_cast<ptrdiff_t>(row) * m_Width + left,
                    std::max(0, right - left), argb);
}

void SpriteImage::fillEllipse(int x, int y, int width, int height, uint32_t argb) {
    if (width < 1 || height < 1)
        return;
    const double radiusX = width / 2.0;
    const double radiusY = height / 2.0;
    for (int row = std::max(0, y); row < std::min(m_Height, y + height); ++row) {
        for (int column = std::max(0, x); column < std::min(m_Width, x + width); ++column) {
            // Measures from the pixel's centre, scaled so that the ellipse's edge lies at distance
            // 1. In a 4x4 box the corner pixel has dx = dy = -0.75 and a sum of 1.125, so only the
            // four corners stay unpainted.
            const double dx = (column + 0.5 - x - radiusX) / radiusX;
            const double dy = (row + 0.5 - y - radiusY) / radiusY;
            if (dx * dx + dy * dy <= 1.0)
                m_Pixels[static_cast<size_t>(row) * m_Width + column] = argb;
        }
    }
}

SpriteImage SpriteImage::scaled(int numerator, int denominator) const {
    if (numerator == denominator)
        return *this;
    const auto scaledSide = [&](int side) {
        // Adding denominator - 1 rounds up: side 5 at 1/2 gives (5 + 1) / 2 = 3. The product is
        // 64-bit so that it cannot overflow.
        return std::max(
            1, static_cast<int>((static_cast<int64_t>(side) * numerator + denominator - 1) / denominator));
    };
    SpriteImage result(scaledSide(m_Width), scaledSide(m_Height));
    // One destination pixel covers `step` source pixels on each axis.
    const double step = static_cast<double>(denominator) / numerator;
    for (int row = 0; row < result.m_Height; ++row) {
        const double top = row * step;
        // Because sides round up, the last row or column may reach past the source, so its extent
        // is cut off here.
        const double bottom = std::min<double>(m_Height, (row + 1) * step);
        for (int column = 0; column < result.m_Width; ++column) {
            const double left = column * step;
            const double right = std::min<double>(m_Width, (column + 1) * step);
            std::array<double, 4> sum{}; // alpha, then premultiplied red, green, blue
            double area = 0;
            for (int sourceRow = static_cast<int>(top); sourceRow < bottom; ++sourceRow) {
                const double height =
                    std::min<double>(bottom, sourceRow + 1) - std::max<double>(top, sourceRow);
                for (int sourceColumn = static_cast<int>(left); sourceColumn < right; ++sourceColumn) {
                    // The weight is the overlap area of the source and destination pixels. At 2/3
                    // the step is 1.5, so destination column 1 spans 1.5 to 3 and takes half of
                    // source column 1 and all of column 2.
                    const double weight = height * (std::min<double>(right, sourceColumn + 1) -
                                                    std::max<double>(left, sourceColumn));
                    const uint32_t argb = pixel(sourceColumn, sourceRow);
                    const double alpha = (argb >> 24) / 255.0;
                    sum[0] += weight * alpha;
                    for (int channel = 1; channel < 4; ++channel)
                        sum[channel] += weight * alpha * ((argb >> (24 - 8 * channel)) & 0xFF);
                    area += weight;
                }
            }
            // Nothing visible lies underneath: the pixel keeps its initial 0, and the division by
            // sum[0] below is avoided.
            if (area <= 0 || sum[0] <= 0)
                continue;
            // Alpha is averaged over the covered area, while colour is divided by summed alpha to
            // become straight again. An opaque red and a transparent pixel of equal weight give
            // 0x80FF0000.
            uint32_t argb = static_cast<uint32_t>(std::lround(sum[0] / area * 255.0)) << 24;
            for (int channel = 1; channel < 4; ++channel)
                argb |= static_cast<uint32_t>(std::clamp(std::lround(sum[channel] / sum[0]), 0L, 255L))
                        << (24 - 8 * channel);
            result.m_Pixels[static_cast<size_t>(row) * result.m_Width + column] = argb;
        }
    }
    return result;
}

void SpriteImage::copyInto(rt::BitmapData& bitmap, int x, int y) const {
    bitmap.setVector(rt::Rectangle(x, y, m_Width, m_Height), m_Pixels);
}

} // namespace contentc
