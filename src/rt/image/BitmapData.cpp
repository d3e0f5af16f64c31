/*
 * Keeps a grid of premultiplied ARGB words and provides pixel access, block copies, drawing
 * through cairo and filtering on it. Straight colours from callers pass through premultiply on the
 * way in and unpremultiply on the way out, while copies, drawing and filters work on the stored
 * words directly. Block operations first cut their rectangle to the bitmap, then walk it row by
 * row from the top-left. Writers restore alpha 0xFF on an opaque bitmap and raise m_Version, the
 * counter that tells displays to redraw. A width of 0 marks a disposed bitmap, since the
 * constructor refuses that size.
 */
#include "rt/image/BitmapData.h"

#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayRenderer.h"
#include "rt/filters/BitmapFilter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rt {

namespace {

// Shift 24 picks alpha, 16 red, 8 green and 0 blue: channel(0x80FF4000, 16) is 0xFF.
uint32_t channel(uint32_t color, int shift) {
    return (color >> shift) & 0xFF;
}

} // namespace

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent, uint32_t fillColor) {
    return std::make_shared<BitmapData>(width, height, transparent, fillColor);
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : m_Width(width), m_Height(height), m_IsTransparent(transparent) {
    // The pixel count is a limit of its own: 4096 x 4096 is 16777216 pixels, one too many, though
    // both sides are well within kMaxSide. The check runs before the storage is allocated.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<int64_t>(width) * height > kMaxPixels)
        throw ArgumentError(
            "BitmapData: invalid size " + std::to_string(width) + " x " + std::to_string(height), 2015);
    // Alpha is forced before premultiplying, so 0x00123456 becomes 0xFF123456. Done afterwards,
    // the colour would already have been scaled down to black.
    if (!transparent)
        fillColor |= 0xFF000000u;
    m_Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                    premultiply(fillColor));
}

BitmapData::~BitmapData() = default;

// Scales each colour channel by alpha / 255, rounded to the nearest by the added 127. With alpha
// 128, a channel of 200 becomes (25600 + 127) / 255 = 100. The result never exceeds alpha, as
// cairo expects of premultiplied pixels, and alpha 0 gives the word 0 whatever the colour was.
uint32_t BitmapData::premultiply(uint32_t argb) {
    const uint32_t alpha = channel(argb, 24);
    if (alpha == 0xFF)
        return argb;
    const auto scale = [alpha](uint32_t value) { return (value * alpha + 127) / 255; };
    return (alpha << 24) | (scale(channel(argb, 16)) << 16) | (scale(channel(argb, 8)) << 8) |
           scale(channel(argb, 0));
}

// Undoes premultiply as far as 8 bits allow: with alpha 128, a stored 100 gives (25500 + 64) / 128
// = 199, where 200 may have been written. Lower alphas lose more.
uint32_t BitmapData::unpremultiply(uint32_t premultipliedArgb) {
    const uint32_t alpha = channel(premultipliedArgb, 24);
    if (alpha == 0xFF)
        return premultipliedArgb;
    // Guards the division below. The colour of a fully transparent pixel was lost when it was
    // stored, so 0 is the only answer left.
    if (alpha == 0)
        return 0;
    const auto scale = [alpha](uint32_t value) {
        // The cap matters for words whose channel is larger than their alpha: alpha 64 with
        // channel 80 works out at 319, which would spill into the neighbouring channel.
        return std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha);
    };
    return (alpha << 24) | (scale(channel(premultipliedArgb, 16)) << 16) |
           (scale(channel(premultipliedArgb, 8)) << 8) | scale(channel(premultipliedArgb, 0));
}

// Outside the bitmap this reads as fully transparent. copyPixels relies on that for its alpha
// bitmap, which may be smaller than the copied area.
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
    // Alpha is the same in both forms, so it can be taken from the stored word without converting.
    // Where it is 0, the new colour is multiplied away and the pixel stays 0.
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
    ++m_Version;
}

// Works out the edges in 64 bits, because x + width can pass the int range. A negative size counts
// as 0, and x = -5 with width 10 fills columns 0 to 4.
void BitmapData::fillRect(int x, int y, int width, int height, uint32_t argb) {
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    const int right =
        static_cast<int>(std::min<int64_t>(m_Width, static_cast<int64_t>(x) + std::max(0, width)));
    const int bottom =
        static_cast<int>(std::min<int64_t>(m_Height, static_cast<int64_t>(y) + std::max(0, height)));
    // Nothing is filled, so the version stays as it is and displays have no reason to redraw.
    if (left >= right || top >= bottom)
        return;
    if (!m_IsTransparent)
        argb |= 0xFF000000u;
    // One conversion serves the whole area, and the version grows once per fill, unlike a loop
    // over setPixel32.
    const uint32_t stored = premultiply(argb);
    for (int row = top; row < bottom; ++row) {
        auto rowStart = m_Pixels.begin() + static_cast<std::ptrdiff_t>(row) * m_Width;
        std::fill(rowStart + left, rowStart + right, stored);
    }
    ++m_Version;
}

void BitmapData::fillRect(const Rectangle& rectangle, uint32_t argb) {
    fillRect(num::toIntClamped(rectangle.x), num::toIntClamped(rectangle.y), num::toIntClamped(rectangle.width),
             num::toIntClamped(rectangle.height), argb);
}

// With both sides at 0, contains() rejects every position and clippedArea gives empty areas. Spans
// taken earlier from pixels() are no longer valid after this.
void BitmapData::dispose() {
    m_Pixels.clear();
    m_Pixels.shrink_to_fit();
    m_Width = 0;
    m_Height = 0;
    ++m_Version;
}

// Position and size are converted separately and added in 64 bits, then all four edges are
// clamped. On a bitmap 100 wide, x = -10 with width 30 gives columns 0 to 20, and x = 150 with
// width 20 collapses to 100 to 100, which isEmpty() reports. The right and bottom edges are
// exclusive.
BitmapData::PixelArea BitmapData::clippedArea(const Rectangle& rectangle) const {
    const int64_t left = num::toIntClamped(rectangle.x);
    const int64_t top = num::toIntClamped(rectangle.y);
    const int64_t right = left + std::max(0, num::toIntClamped(rectangle.width));
    const int64_t bottom = top + std::max(0, num::toIntClamped(rectangle.height));
    PixelArea area;
    area.left = static_cast<int>(std::clamp<int64_t>(left, 0, m_Width));
    area.top = static_cast<int>(std::clamp<int64_t>(top, 0, m_Height));
    area.right = static_cast<int>(std::clamp<int64_t>(right, 0, m_Width));
    area.bottom = static_cast<int>(std::clamp<int64_t>(bottom, 0, m_Height));
    return area;
}

// ---- copying ----------------------------------------------------------------------------------

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            const BitmapData* alphaBitmapData, const Point& alphaPoint, bool mergeAlpha) {
    // The uncut corner is kept because cutting the rectangle must also shift the target. With
    // sourceRect.x = -3 and destPoint.x = 10, the first copied column is source column 0 and lands
    // at 10 + (0 - -3) = 13.
    const int sourceLeft = num::toIntClamped(sourceRect.x);
    const int sourceTop = num::toIntClamped(sourceRect.y);
    const int destLeft = num::toIntClamped(destPoint.x);
    const int destTop = num::toIntClamped(destPoint.y);
    const PixelArea area = source.clippedArea(sourceRect);
    if (area.isEmpty())
        return;
    // The source may be this bitmap: read from a copy of the area.
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    std::vector<uint32_t> copied(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            copied[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
                source.premultipliedPixel(area.left + column, area.top + row);
    const int alphaLeft = num::toIntClamped(alphaPoint.x);
    const int alphaTop = num::toIntClamped(alphaPoint.y);
    for (int row = 0; row < height; ++row) {
        const int y = destTop + (area.top - sourceTop) + row;
        if (y < 0 || y >= m_Height)
            continue;
        for (int column = 0; column < width; ++column) {
            const int x = destLeft + (area.left - sourceLeft) + column;
            if (x < 0 || x >= m_Width)
                continue;
            uint32_t pixel =
                copied[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
            if (alphaBitmapData) {
                // The alpha bitmap is shifted by the same cut as the target, so the pixels stay
                // paired. Positions outside it give factor 0 and make the copied pixel fully
                // transparent.
                const uint32_t factor = alphaBitmapData->premultipliedPixel(
                                            alphaLeft + (area.left - sourceLeft) + column,
                                            alphaTop + (area.top - sourceTop) + row) >>
                                        24;
                // All four channels are scaled, not just alpha, because the pixel is
                // premultiplied: 0x80800000 with factor 128 becomes 0x40400000.
                uint32_t scaled = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    scaled |= ((((pixel >> shift) & 0xFF) * factor + 127) / 255) << shift;
                pixel = scaled;
            }
            uint32_t& target = pixelAt(x, y);
            // Source-over in premultiplied form: result = pixel + target * (255 - pixel alpha) /
            // 255. An opaque pixel replaces the target, and a 0 pixel leaves it as it was. The cap
            // keeps a rounded sum from carrying into the next channel.
            if (mergeAlpha) {
                const uint32_t inverse = 255 - (pixel >> 24);
                uint32_t blended = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    blended |= std::min<uint32_t>(255, ((pixel >> shift) & 0xFF) +
                                                           (((target >> shift) & 0xFF) * inverse + 127) / 255)
                               << shift;
                pixel = blended;
            }
            // Setting alpha alone would leave the darkened premultiplied colour. 0x80800000 is
            // first turned back into 0x80FF0000 and then stored as 0xFFFF0000. Pixels blended over
            // an opaque target already have alpha 0xFF and pass through unchanged.
            if (!m_IsTransparent)
                pixel = unpremultiply(pixel) | 0xFF000000u;
            target = pixel;
        }
    }
    ++m_Version;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (m_Width == 0)
        throw ArgumentError("BitmapData.clone: the bitmap is disposed", 2015);
    auto copy = create(m_Width, m_Height, m_IsTransparent, 0);
    // The stored words are copied as they are, so the clone has no further rounding loss. Its
    // version counter is not copied and starts afresh.
    copy->m_Pixels = m_Pixels;
    return copy;
}

std::shared_ptr<ByteArray> BitmapData::getPixels(const Rectangle& rectangle) const {
    auto bytes = ByteArray::create();
    for (uint32_t pixel : getVector(rectangle))
        bytes->writeUnsignedInt(pixel);
    // Writing leaves the position at the end; rewinding lets the caller read from the first pixel.
    bytes->setPosition(0);
    return bytes;
}

// The input holds values only for the part inside the bitmap, matching what getPixels writes. If 4
// of a rectangle's 10 columns hang over the edge, each row takes 6 values, or 24 bytes.
void BitmapData::setPixels(const Rectangle& rectangle, ByteArray& input) {
    const PixelArea area = clippedArea(rectangle);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // Checked before each pixel, so a leftover of 1 to 3 bytes is not consumed and the
            // pixels already written stay.
            if (input.bytesAvailable() < 4) {
                ++m_Version;
                throw EOFError("BitmapData.setPixels: the byte array ends before the rectangle is filled");
            }
            setPixel32(x, y, input.readUnsignedInt());
        }
    }
}

std::vector<uint32_t> BitmapData::getVector(const Rectangle& rectangle) const {
    const PixelArea area = clippedArea(rectangle);
    std::vector<uint32_t> result;
    if (area.isEmpty())
        return result;
    result.reserve(static_cast<size_t>(area.right - area.left) * static_cast<size_t>(area.bottom - area.top));
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            result.push_back(getPixel32(x, y));
    return result;
}

// Takes values in the order getVector returns them, for the cut rectangle only. Surplus values are
// ignored; when the vector runs out, the pixels set so far remain.
void BitmapData::setVector(const Rectangle& rectangle, const std::vector<uint32_t>& argb) {
    const PixelArea area = clippedArea(rectangle);
    size_t index = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (index >= argb.size())
                throw RangeError("BitmapData.setVector: the vector is too short for the rectangle", 2006);
            setPixel32(x, y, argb[index++]);
        }
    }
}

void BitmapData::colorTransform(const Rectangle& rectangle, const ColorTransform& transform) {
    const PixelArea area = clippedArea(rectangle);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            uint32_t& pixel = pixelAt(x, y);
            pixel = transform.transformPremultiplied(pixel);
            if (!m_IsTransparent)
                pixel |= 0xFF000000u;
        }
    }
    ++m_Version;
}

// ---- drawing ----------------------------------------------------------------------------------

void BitmapData::draw(DisplayObject& source, const std::optional<Matrix>& matrix,
                      const std::optional<ColorTransform>& colorTransform, const std::optional<Rectangle>& clipRect,
                      bool smoothing) {
    drawObject(source, matrix, colorTransform, clipRect, smoothing, -1);
}

void BitmapData::drawWithQuality(DisplayObject& source, const std::optional<Matrix>& matrix,
                                 const std::optional<ColorTransform>& colorTransform,
                                 const std::optional<Rectangle>& clipRect, bool smoothing,
                                 std::string_view quality) {
    // -1 cannot clash with a cairo_antialias_t, whose values start at 0. "high" and unknown names
    // keep it, so cairo's setting is left alone.
    int antialias = -1;
    if (quality == "low")
        antialias = CAIRO_ANTIALIAS_NONE;
    else if (quality == "medium")
        antialias = CAIRO_ANTIALIAS_FAST;
    else if (quality == "best" || quality.starts_with("8x8") || quality.starts_with("16x16"))
        antialias = CAIRO_ANTIALIAS_BEST;
    drawObject(source, matrix, colorTransform, clipRect, smoothing, antialias);
}

void BitmapData::drawObject(DisplayObject& source, const std::optional<Matrix>& matrix,
                            const std::optional<ColorTransform>& colorTransform,
                            const std::optional<Rectangle>& clipRect, bool smoothing, int antialias) {
    if (m_Width == 0)
        return;
    source.prepareForRender();
    // The surface is given the bitmap's own storage, whose premultiplied words match cairo's
    // ARGB32 layout. m_Pixels must therefore not be resized or freed until drawing is over.
    CairoSurface surface(m_Pixels.data(), m_Width, m_Height);
    CairoContext context(surface.surface);
    if (antialias >= 0)
        cairo_set_antialias(context.cairo, static_cast<cairo_antialias_t>(antialias));
    BoundsBox area;
    area.addPoint(0, 0);
    area.addPoint(m_Width, m_Height);
    if (clipRect) {
        const PixelArea clip = clippedArea(*clipRect);
        if (clip.isEmpty())
            return;
        cairo_rectangle(context.cairo, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
        cairo_clip(context.cairo);
        // The box is started afresh so that it describes the clip alone, not the whole bitmap set
        // above.
        area = {};
        area.addPoint(clip.left, clip.top);
        area.addPoint(clip.right, clip.bottom);
    }
    DisplayRenderer renderer(context.cairo, DisplayRenderer::Mode::Draw, {area});
    renderer.setSmoothing(smoothing);
    renderer.renderNode(source, matrix.value_or(Matrix()), colorTransform.value_or(ColorTransform()), true);
    // cairo may hold back drawing, so it has to be flushed before the pixels are touched directly
    // below.
    cairo_surface_flush(surface.surface);
    if (!m_IsTransparent) {
        for (uint32_t& pixel : m_Pixels)
            pixel |= 0xFF000000u;
    }
    ++m_Version;
}

void BitmapData::draw(const BitmapData& source, const std::optional<Matrix>& matrix,
                      const std::optional<ColorTransform>& colorTransform, const std::optional<Rectangle>& clipRect,
                      bool smoothing) {
    if (m_Width == 0 || source.m_Width == 0)
        return;
    const Matrix placement = matrix.value_or(Matrix());
    // A matrix such as one with a scale of 0 flattens the image to nothing, and cairo goes into an
    // error state when given a matrix it cannot invert.
    if (!isInvertible(placement))
        return;
    // Drawing a bitmap into itself reads from a copy.
    std::shared_ptr<BitmapData> copy;
    const BitmapData* from = &source;
    // The owning pointer is declared outside this block so that the copy lives until
    // drawBitmapPixels has read it.
    if (&source == this) {
        copy = clone();
        from = copy.get();
    }
    CairoSurface surface(m_Pixels.data(), m_Width, m_Height);
    CairoContext context(surface.surface);
    if (clipRect) {
        const PixelArea clip = clippedArea(*clipRect);
        if (clip.isEmpty())
            return;
        cairo_rectangle(context.cairo, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
        cairo_clip(context.cairo);
    }
    RenderContext render;
    render.cairo = context.cairo;
    render.matrix = placement;
    render.colorTransform = colorTransform.value_or(ColorTransform());
    drawBitmapPixels(render, *from, smoothing);
    cairo_surface_flush(surface.surface);
    if (!m_IsTransparent) {
        for (uint32_t& pixel : m_Pixels)
            pixel |= 0xFF000000u;
    }
    ++m_Version;
}

// Starts from an inside-out box and widens it with every chosen pixel. With mask 0xFF000000, color
// 0 and findColor false, it finds the bounds of everything that is not fully transparent.
Rectangle BitmapData::getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor) const {
    int left = m_Width;
    int top = m_Height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            const bool isMatch = (getPixel32(x, y) & mask) == (color & mask);
            if (isMatch != findColor)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right is still -1 only if no pixel was chosen, which also covers a disposed bitmap.
    if (right < 0)
        return Rectangle();
    // The found edges are inclusive, hence the + 1: pixels at (2, 3) and (5, 3) give (2, 3, 4, 1).
    return Rectangle(left, top, right - left + 1, bottom - top + 1);
}

// ---- filters ------------------------------------------------------------------------------------

void BitmapData::applyFilter(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                             const BitmapFilter& filter) {
    const PixelArea area = source.clippedArea(sourceRect);
    if (area.isEmpty() || m_Width == 0)
        return;
    const FilterMargins margins = filter.margins();
    const int width = area.right - area.left + margins.left + margins.right;
    const int height = area.bottom - area.top + margins.top + margins.bottom;
    // The buffer is the cut area plus the filter's margins, zeroed so that the border starts
    // transparent. A 10 x 10 area with margins of 4 makes 18 x 18, with the first source pixel at
    // (4, 4). As the source is fully read before anything is written back, it may be this same
    // bitmap.
    std::vector<uint32_t> buffer(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            buffer[static_cast<size_t>(y - area.top + margins.top) * static_cast<size_t>(width) +
                   static_cast<size_t>(x - area.left + margins.left)] = source.premultipliedPixel(x, y);
    filter.apply(buffer, width, height);
    // Moves back by the margin so that the source's corner, not the border's, lands on destPoint:
    // for destPoint.x = 20 and a left margin of 4, the buffer starts at column 16. A source
    // rectangle cut on the left shifts it right again, as in copyPixels.
    const int originX = num::toIntClamped(destPoint.x) + (area.left - num::toIntClamped(sourceRect.x)) - margins.left;
    const int originY = num::toIntClamped(destPoint.y) + (area.top - num::toIntClamped(sourceRect.y)) - margins.top;
    for (int row = 0; row < height; ++row) {
        const int y = originY + row;
        if (y < 0 || y >= m_Height)
            continue;
        for (int column = 0; column < width; ++column) {
            const int x = originX + column;
            if (x < 0 || x >= m_Width)
                continue;
            // The result replaces the target, border included, and is not blended over it. On an
            // opaque bitmap, fully transparent result pixels turn into opaque black.
            uint32_t pixel = buffer[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
            if (!m_IsTransparent)
                pixel = unpremultiply(pixel) | 0xFF000000u;
            pixelAt(x, y) = pixel;
        }
    }
    ++m_Version;
}

// Pure arithmetic on the given rectangle, with no cut to the bitmap and no rounding: (0, 0, 10,
// 10) with margins of 4 gives (-4, -4, 18, 18).
Rectangle BitmapData::generateFilterRect(const Rectangle& sourceRect, const BitmapFilter& filter) const {
    const FilterMargins margins = filter.margins();
    return Rectangle(sourceRect.x - margins.left, sourceRect.y - margins.top,
                     sourceRect.width + margins.left + margins.right, sourceRect.height + margins.top + margins.bottom);
}

} // namespace rt
