/*
 * Applies a multiplier and an offset to each colour channel, and combines such transforms. The
 * arithmetic is defined on straight colour, so transformPremultiplied converts there and back,
 * except when only alpha is scaled and it can work on the pixel directly.
 */
#include "rt/geom/ColorTransform.h"

#include "rt/image/BitmapData.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// The result is cut down, not rounded: 101 * 0.5 = 50.5 gives 50.
uint32_t transformChannel(uint32_t value, double multiplier, double offset) {
    const double result = std::clamp(value * multiplier + offset, 0.0, 255.0);
    // Clamped and finite (NaN fails both clamps' comparisons and lands here as NaN).
    return std::isnan(result) ? 0u : static_cast<uint32_t>(result);
}

} // namespace

// Reads the offsets alone, keeping the low byte of each, so it returns what setColor stored;
// multipliers play no part.
uint32_t ColorTransform::color() const {
    return (num::toUint32(redOffset) & 0xFF) << 16 | (num::toUint32(greenOffset) & 0xFF) << 8 |
           (num::toUint32(blueOffset) & 0xFF);
}

void ColorTransform::setColor(uint32_t rgb) {
    // Zero multipliers wipe out the source colour, leaving the offsets as the flat result. Alpha
    // settings stay as they were.
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

// Afterwards this transform acts as itself followed by `second`. Doubling plus 10, then halving
// plus 5, becomes multiplier 1 and offset 10 * 0.5 + 5 = 10.
void ColorTransform::concat(const ColorTransform& second) {
    // Offsets go before multipliers so that concatenating a transform with itself still reads the
    // old multipliers.
    redOffset = redOffset * second.redMultiplier + second.redOffset;
    greenOffset = greenOffset * second.greenMultiplier + second.greenOffset;
    blueOffset = blueOffset * second.blueMultiplier + second.blueOffset;
    alphaOffset = alphaOffset * second.alphaMultiplier + second.alphaOffset;
    redMultiplier *= second.redMultiplier;
    greenMultiplier *= second.greenMultiplier;
    blueMultiplier *= second.blueMultiplier;
    alphaMultiplier *= second.alphaMultiplier;
}

bool ColorTransform::isIdentity() const {
    // The comparison is exact, so a multiplier slightly off through rounding does not count as
    // identity.
    return *this == ColorTransform();
}

// alphaMultiplier is not tested, so it may hold any value when this returns true.
bool ColorTransform::isAlphaOnly() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
           greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

uint32_t ColorTransform::transformColor(uint32_t argb) const {
    return transformChannel(argb >> 24, alphaMultiplier, alphaOffset) << 24 |
           transformChannel((argb >> 16) & 0xFF, redMultiplier, redOffset) << 16 |
           transformChannel((argb >> 8) & 0xFF, greenMultiplier, greenOffset) << 8 |
           transformChannel(argb & 0xFF, blueMultiplier, blueOffset);
}

uint32_t ColorTransform::transformPremultiplied(uint32_t premultipliedArgb) const {
    if (isAlphaOnly()) {
        // Scaling every premultiplied channel by the same factor keeps them consistent.
        const double factor = std::clamp(alphaMultiplier, 0.0, 1.0);
        if (factor == 1)
            return premultipliedArgb;
        uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // At factor 0.5, 0x80402010 becomes 0x40201008. Equal scaling and rounding cannot lift
            // a colour above its alpha.
            const double channel = ((premultipliedArgb >> shift) & 0xFF) * factor + 0.5;
            result |= static_cast<uint32_t>(channel) << shift;
        }
        return result;
    }
    // Offsets and unequal multipliers give wrong colours on premultiplied values, hence the round
    // trip through straight colour.
    return BitmapData::premultiply(transformColor(BitmapData::unpremultiply(premultipliedArgb)));
}

std::string ColorTransform::toString() const {
    return "(redMultiplier=" + num::toString(redMultiplier) + ", greenMultiplier=" + num::toString(greenMultiplier) +
           ", blueMultiplier=" + num::toString(blueMultiplier) +
           ", alphaMultiplier=" + num::toString(alphaMultiplier) + ", redOffset=" + num::toString(redOffset) +
           ", greenOffset=" + num::toString(greenOffset) + ", blueOffset=" + num::toString(blueOffset) +
           ", alphaOffset=" + num::toString(alphaOffset) + ")";
}

} // namespace rt
