/*
 * Each setter records its number, then rebuilds the matrix from a reset. Setting brightness and
 * then contrast leaves contrast alone in effect, though brightness() still returns its number.
 */
#include "engine/display/ColorFilter.h"

namespace engine {

ColorFilter::ColorFilter() : ColorMatrixFilter(std::nullopt) {}

void ColorFilter::setBrightness(double value) {
    _brightness = value;
    reset();
    adjustBrightness(value);
}

void ColorFilter::setContrast(double value) {
    _contrast = value;
    reset();
    adjustContrast(value);
}

void ColorFilter::setHue(double value) {
    _hue = value;
    reset();
    adjustHue(value);
}

void ColorFilter::setSaturation(double value) {
    _saturation = value;
    reset();
    adjustSaturation(value);
}

} // namespace engine
