/*
 * Blurs premultiplied pixels and composes glows with them, all in place. Both blur entry points
 * end in blurPlaneRaw, which runs the one-dimensional boxPass along rows and then columns for each
 * quality pass; blurPixels first splits the pixels into byte planes. glow takes a coverage plane
 * from the alpha channel, blurs it, then mixes the tinted result with the untouched source.
 * Buffers must hold exactly width * height entries, since loops run both by size and by row and
 * column.
 */
#include "rt/filters/FilterKernels.h"

#include <algorithm>
#include <cmath>

namespace rt::filterkernels {

namespace {

// One pass of a box of 2 * radius + 1 over `count` samples `stride` apart:
// a running sum, with zeros beyond both ends.
template <typename Sample>
void boxPass(Sample* data, int count, int stride, int radius, std::vector<uint32_t>& scratch) {
    // A radius of 0 would average each sample with itself alone, so the data is left as it is.
    if (radius <= 0 || count <= 0)
        return;
    const uint32_t size = static_cast<uint32_t>(2 * radius + 1);
    // The input is copied because results overwrite data while the window still needs the old
    // samples behind it. The caller's buffer is reused from line to line.
    scratch.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        scratch[static_cast<size_t>(i)] = data[static_cast<std::ptrdiff_t>(i) * stride];
    uint32_t sum = 0;
    // Loads the window as it stands just before sample 0; the first step below then adds sample
    // `radius`.
    for (int i = 0; i < std::min(radius, count); ++i)
        sum += scratch[static_cast<size_t>(i)];
    for (int i = 0; i < count; ++i) {
        const int entering = i + radius;
        const int leaving = i - radius - 1;
        if (entering < count)
            sum += scratch[static_cast<size_t>(entering)];
        if (leaving >= 0)
            sum -= scratch[static_cast<size_t>(leaving)];
        // Adding half the size rounds to nearest. The divisor stays the full box size at the ends,
        // so edges fade: with radius 1, the samples 0, 255, 0 become 85, 85, 85.
        data[static_cast<std::ptrdiff_t>(i) * stride] = static_cast<Sample>((sum + size / 2) / size);
    }
}

// Expects quality to be limited already, as both callers do. An axis whose radius is 0 is skipped.
void blurPlaneRaw(uint8_t* plane, int width, int height, double blurX, double blurY, int quality) {
    const int radiusX = boxRadius(blurX);
    const int radiusY = boxRadius(blurY);
    std::vector<uint32_t> scratch;
    for (int pass = 0; pass < quality; ++pass) {
        for (int row = 0; row < height && radiusX > 0; ++row)
            boxPass(plane + static_cast<std::ptrdiff_t>(row) * width, width, 1, radiusX, scratch);
        // A column is read as a line whose samples lie `width` bytes apart.
        for (int column = 0; column < width && radiusY > 0; ++column)
            boxPass(plane + column, height, width, radiusY, scratch);
    }
}

// NaN and negatives give 0; other values are capped and rounded, so 127.5 becomes 128.
uint32_t clampChannel(double value) {
    if (!(value > 0))
        return 0;
    return static_cast<uint32_t>(std::min(value, 255.0) + 0.5);
}

} // namespace

int boxRadius(double blur) {
    // Written as a negated test so that NaN also gives 0.
    if (!(blur > 1))
        return 0;
    // Truncation makes 4 and 5 both give radius 2, and amounts below 2 give 0. The cap at 255
    // limits the radius to 127.
    return static_cast<int>(std::min(blur, 255.0) / 2);
}

// Each pass spreads the pixels one radius further, so blur 6 at quality 3 reaches 3 * 3 = 9
// pixels.
int blurReach(double blur, int quality) {
    return boxRadius(blur) * std::clamp(quality, 0, 15);
}

void blurPixels(std::span<uint32_t> pixels, int width, int height, double blurX, double blurY, int quality) {
    quality = std::clamp(quality, 0, 15);
    // Skips the plane copies when no pass would change anything.
    if (quality == 0 || (boxRadius(blurX) == 0 && boxRadius(blurY) == 0))
        return;
    // Channel by channel: premultiplied channels blur independently.
    std::vector<uint8_t> plane(pixels.size());
    for (int shift = 0; shift < 32; shift += 8) {
        for (size_t i = 0; i < pixels.size(); ++i)
            plane[i] = static_cast<uint8_t>(pixels[i] >> shift);
        blurPlaneRaw(plane.data(), width, height, blurX, blurY, quality);
        // Clears only the current channel, so the ones not yet processed keep their source values.
        const uint32_t mask = ~(0xFFu << shift);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (pixels[i] & mask) | static_cast<uint32_t>(plane[i]) << shift;
    }
    // Rounding may leave a colour channel above its alpha; keep the pixels valid.
    for (uint32_t& pixel : pixels) {
        // Each colour is cut to the alpha after all four planes are blurred, as alpha is the last
        // plane written.
        const uint32_t alpha = pixel >> 24;
        uint32_t result = pixel & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
            result |= std::min((pixel >> shift) & 0xFF, alpha) << shift;
        pixel = result;
    }
}

void blurPlane(std::vector<uint8_t>& plane, int width, int height, double blurX, double blurY, int quality) {
    quality = std::clamp(quality, 0, 15);
    blurPlaneRaw(plane.data(), width, height, blurX, blurY, quality);
}

void glow(std::span<uint32_t> pixels, int width, int height, const GlowOptions& options) {
    const size_t count = pixels.size();
    std::vector<uint8_t> coverage(count, 0);
    // The shape's alpha (inverted for inner glows), moved by the offset.
    for (int row = 0; row < height; ++row) {
        // Each target looks back to its source: with an offset of 3, column 10 reads column 7.
        const int sourceRow = row - options.offsetY;
        for (int column = 0; column < width; ++column) {
            const int sourceColumn = column - options.offsetX;
            uint32_t alpha = 0;
            if (sourceRow >= 0 && sourceRow < height && sourceColumn >= 0 && sourceColumn < width)
                alpha = pixels[static_cast<size_t>(sourceRow) * static_cast<size_t>(width) +
                               static_cast<size_t>(sourceColumn)] >>
                        24;
            // Inverting makes everything outside the shape full, so the blur carries the glow
            // inward across the edge.
            coverage[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
                static_cast<uint8_t>(options.isInner ? 255 - alpha : alpha);
        }
    }
    // At least one pass is asked for, whatever the quality. The pixels themselves stay unblurred.
    blurPlane(coverage, width, height, options.blurX, options.blurY, std::max(1, options.quality));

    const double red = (options.color >> 16) & 0xFF;
    const double green = (options.color >> 8) & 0xFF;
    const double blue = options.color & 0xFF;
    // Folds opacity, strength and the scaling of byte coverage to 0..1 into one factor. With alpha
    // 1 and strength 2, coverage 100 gives about 0.78, and 128 or more saturates at 1.
    const double alphaScale = (options.alpha > 0 ? std::min(options.alpha, 1.0) : 0.0) *
                              (options.strength > 0 ? std::min(options.strength, 255.0) : 0.0) / 255.0;
    // Writing in place works because coverage is complete by now and each step reads only its own
    // pixel.
    for (size_t i = 0; i < count; ++i) {
        const uint32_t source = pixels[i];
        const double sourceAlpha = (source >> 24) / 255.0;
        double glowAlpha = std::min(1.0, coverage[i] * alphaScale);
        if (options.isInner)
            glowAlpha *= sourceAlpha;
        // The glow's premultiplied colour.
        const double glowRed = red * glowAlpha;
        const double glowGreen = green * glowAlpha;
        const double glowBlue = blue * glowAlpha;
        double outAlpha = 0;
        double outRed = 0;
        double outGreen = 0;
        double outBlue = 0;
        // These are premultiplied already, so they are not multiplied by sourceAlpha again.
        const double sourceRed = (source >> 16) & 0xFF;
        const double sourceGreen = (source >> 8) & 0xFF;
        const double sourceBlue = source & 0xFF;
        if (options.isInner) {
            if (options.isKnockout || options.isObjectHidden) {
                outAlpha = glowAlpha * 255;
                outRed = glowRed;
                outGreen = glowGreen;
                outBlue = glowBlue;
            } else {
                // Glow over the object, inside its shape.
                outAlpha = (sourceAlpha) * 255;
                outRed = glowRed + sourceRed * (1 - glowAlpha);
                outGreen = glowGreen + sourceGreen * (1 - glowAlpha);
                outBlue = glowBlue + sourceBlue * (1 - glowAlpha);
            }
        } else if (options.isKnockout) {
            // The glow remains only where the object lets it through: none under an opaque pixel,
            // three quarters under one of alpha 0.25.
            const double keep = 1 - sourceAlpha;
            outAlpha = glowAlpha * keep * 255;
            outRed = glowRed * keep;
            outGreen = glowGreen * keep;
            outBlue = glowBlue * keep;
        } else if (options.isObjectHidden) {
            // Unlike knockout, this keeps the glow at full strength where the object was.
            outAlpha = glowAlpha * 255;
            outRed = glowRed;
            outGreen = glowGreen;
            outBlue = glowBlue;
        } else {
            // The object over its glow.
            const double below = 1 - sourceAlpha;
            // A half-opaque object over a full glow gives 0.5 + 1 * 0.5 = 1.
            outAlpha = (sourceAlpha + glowAlpha * below) * 255;
            outRed = sourceRed + glowRed * below;
            outGreen = sourceGreen + glowGreen * below;
            outBlue = sourceBlue + glowBlue * below;
        }
        // Alpha is rounded first because it is the ceiling for the colours, which keeps the pixel
        // validly premultiplied.
        const uint32_t alpha = clampChannel(outAlpha);
        pixels[i] = alpha << 24 | std::min(clampChannel(outRed), alpha) << 16 |
                    std::min(clampChannel(outGreen), alpha) << 8 | std::min(clampChannel(outBlue), alpha);
    }
}

} // namespace rt::filterkernels
