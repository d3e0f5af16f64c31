#pragma once

#include <cstdint>
#include <string>

namespace rt {

// The runtime's colour transform (flash.geom.ColorTransform): a plain value.
// Each channel of a straight (unpremultiplied) colour becomes
// channel * multiplier + offset, clamped to 0..255; offsets are in 0..255 units.
class ColorTransform {
public:
    ColorTransform() = default;
    ColorTransform(double redMultiplierValue, double greenMultiplierValue, double blueMultiplierValue,
                   double alphaMultiplierValue, double redOffsetValue = 0, double greenOffsetValue = 0,
                   double blueOffsetValue = 0, double alphaOffsetValue = 0)
        : redMultiplier(redMultiplierValue), greenMultiplier(greenMultiplierValue),
          blueMultiplier(blueMultiplierValue), alphaMultiplier(alphaMultiplierValue), redOffset(redOffsetValue),
          greenOffset(greenOffsetValue), blueOffset(blueOffsetValue), alphaOffset(alphaOffsetValue) {}

    // 0xRRGGBB of the offsets.
    uint32_t color() const;
    // Makes every pixel that colour: multipliers 0, offsets the colour's
    // channels; the alpha terms stay.
    void setColor(uint32_t rgb);

    // Applies `second` after this transform.
    void concat(const ColorTransform& second);

    bool isIdentity() const;
    // Only the alpha multiplier differs from the identity.
    bool isAlphaOnly() const;

    // Straight 0xAARRGGBB in, straight 0xAARRGGBB out.
    uint32_t transformColor(uint32_t argb) const;
    // The same on a premultiplied pixel, as stored in bitmap data.
    uint32_t transformPremultiplied(uint32_t premultipliedArgb) const;

    // "(redMultiplier=1, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=1,
    // redOffset=0, greenOffset=0, blueOffset=0, alphaOffset=0)"
    std::string toString() const;

    friend bool operator==(const ColorTransform&, const ColorTransform&) = default;

    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;
};

} // namespace rt
