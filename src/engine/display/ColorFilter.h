#pragma once

#include "gpu2d/filters/ColorMatrixFilter.h"

namespace engine {

// A colour-matrix filter whose brightness, contrast, hue and saturation are
// plain numbers a tween can animate. Setting one resets the matrix and
// applies that adjustment alone; the others still read back their values.
class ColorFilter : public gpu2d::filters::ColorMatrixFilter {
public:
    ColorFilter();

    double brightness() const { return _brightness; }
    void setBrightness(double value);
    double contrast() const { return _contrast; }
    void setContrast(double value);
    double hue() const { return _hue; }
    void setHue(double value);
    double saturation() const { return _saturation; }
    void setSaturation(double value);

private:
    double _brightness = 0;
    double _contrast = 0;
    double _hue = 0;
    double _saturation = 0;
};

} // namespace engine
