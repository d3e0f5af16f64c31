#pragma once

#include "rt/lang/Object.h"
#include "rt/geom/ColorTransform.h"
#include "rt/geom/Matrix.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class BitmapFilter;
class ByteArray;
class DisplayObject;

// The runtime's bitmap data: a grid of 32-bit pixels stored as the runtime
// stores them, premultiplied ARGB (0xAARRGGBB with R, G and B already
// multiplied by A / 255), row by row from the top-left. The pixel accessors
// speak straight (unpremultiplied) colour, so a semi-transparent colour read
// back after a write may differ by rounding, as in the runtime.
//
// An opaque bitmap (transparent == false) keeps every alpha at 0xFF.
// Accesses outside the bitmap are ignored (writes) or give 0 (reads);
// rectangles are cut to the bitmap. Rectangle coordinates are truncated to
// whole pixels.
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
    void fillRect(const Rectangle& rectangle, uint32_t argb);
    // (0, 0, width, height)
    Rectangle rect() const { return Rectangle(0, 0, m_Width, m_Height); }

    // The stored pixels: premultiplied 0xAARRGGBB, width() per row, no padding.
    // Taking the writable span counts as a change (see version()).
    std::span<uint32_t> pixels() {
        ++m_Version;
        return m_Pixels;
    }
    std::span<const uint32_t> pixels() const { return m_Pixels; }
    uint32_t premultipliedPixel(int x, int y) const;
    // Grows with every change of the pixels; displays compare it to redraw.
    uint64_t version() const { return m_Version; }

    // ---- copying -----------------------------------------------------------------------
    // Copies the source's pixels of sourceRect to destPoint. Without
    // mergeAlpha the copied pixels replace the destination's, alpha
    // included; with it they are blended over. An alpha bitmap multiplies
    // the source's alpha by its own (its pixel at alphaPoint goes with the
    // source's top-left).
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    const BitmapData* alphaBitmapData = nullptr, const Point& alphaPoint = Point(),
                    bool mergeAlpha = false);
    std::shared_ptr<BitmapData> clone() const;
    // Straight 0xAARRGGBB, row by row, as unsigned 32-bit big-endian values.
    std::shared_ptr<ByteArray> getPixels(const Rectangle& rectangle) const;
    // Reads such values from the byte array's position; throws EOFError
    // (2030) when it runs out, after writing what it could.
    void setPixels(const Rectangle& rectangle, ByteArray& input);
    std::vector<uint32_t> getVector(const Rectangle& rectangle) const;
    // Throws RangeError (2006) when the vector is too short for the rectangle.
    void setVector(const Rectangle& rectangle, const std::vector<uint32_t>& argb);
    void colorTransform(const Rectangle& rectangle, const ColorTransform& transform);

    // ---- drawing --------------------------------------------------------------------------
    // Draws the object as it is in its own space (its own placement, look,
    // filters and visibility do not apply; its children's do) through the
    // matrix, over the pixels already there. clipRect is in this bitmap's pixels.
    void draw(DisplayObject& source, const std::optional<Matrix>& matrix = std::nullopt,
              const std::optional<ColorTransform>& colorTransform = std::nullopt,
              const std::optional<Rectangle>& clipRect = std::nullopt, bool smoothing = false);
    void draw(const BitmapData& source, const std::optional<Matrix>& matrix = std::nullopt,
              const std::optional<ColorTransform>& colorTransform = std::nullopt,
              const std::optional<Rectangle>& clipRect = std::nullopt, bool smoothing = false);
    // draw with a quality for vector edges: "low" (none), "medium", "high"
    // (as draw), "best" and the "8x8"/"16x16" kinds (the renderer's best
    // antialiasing); anything else draws as draw does. Objects drawn as a
    // group (filters, masks, blend modes) keep the usual quality inside.
    void drawWithQuality(DisplayObject& source, const std::optional<Matrix>& matrix = std::nullopt,
                         const std::optional<ColorTransform>& colorTransform = std::nullopt,
                         const std::optional<Rectangle>& clipRect = std::nullopt, bool smoothing = false,
                         std::string_view quality = "high");
    // The smallest rectangle holding every pixel whose straight 0xAARRGGBB,
    // masked, equals the colour (or, with findColor false, differs from it);
    // (0, 0, 0, 0) when there is none.
    Rectangle getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor = true) const;

    // ---- filters ----------------------------------------------------------------------------
    // Filters the source's sourceRect and writes the result, grown by the
    // filter's reach, with the rectangle's top-left at destPoint.
    void applyFilter(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                     const BitmapFilter& filter);
    // The area the filter's result covers for that source rectangle.
    Rectangle generateFilterRect(const Rectangle& sourceRect, const BitmapFilter& filter) const;

    // Kept for callers that bracket many changes; changes show at once anyway.
    void lock() {}
    void unlock() {}

    // Frees the pixels; the bitmap is then 0 by 0 and every call does nothing.
    void dispose();

    // Colour conversions used wherever pixels move between the two forms.
    static uint32_t premultiply(uint32_t argb);
    static uint32_t unpremultiply(uint32_t premultipliedArgb);

private:
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    // The rectangle cut to the bitmap, in whole pixels: left, top, right, bottom.
    struct PixelArea {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool isEmpty() const { return left >= right || top >= bottom; }
    };
    PixelArea clippedArea(const Rectangle& rectangle) const;
    // antialias: a cairo_antialias_t, or -1 for the renderer's usual.
    void drawObject(DisplayObject& source, const std::optional<Matrix>& matrix,
                    const std::optional<ColorTransform>& colorTransform,
                    const std::optional<Rectangle>& clipRect, bool smoothing, int antialias);
    uint32_t& pixelAt(int x, int y) {
        return m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)];
    }

    int m_Width = 0;
    int m_Height = 0;
    bool m_IsTransparent = true;
    std::vector<uint32_t> m_Pixels;
    uint64_t m_Version = 1;
};

} // namespace rt
