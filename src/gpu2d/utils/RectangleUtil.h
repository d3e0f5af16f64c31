#pragma once

#include "rt/geom/Matrix.h"
#include "rt/geom/Rectangle.h"

#include <string_view>

namespace gpu2d::utils {

// Rectangle operations of the framework.
class RectangleUtil {
public:
    RectangleUtil() = delete;

    // The overlap; all zero when the two do not overlap. Touching edges give
    // a zero-sized rectangle at the contact, not an empty one.
    static rt::Rectangle intersect(const rt::Rectangle& rect1, const rt::Rectangle& rect2);
    // rectangle scaled by the mode (ScaleMode) and centred in `into`. Throws
    // rt::ArgumentError "Invalid scaleMode: <mode>" for an unknown mode.
    static rt::Rectangle fit(const rt::Rectangle& rectangle, const rt::Rectangle& into,
                             std::string_view scaleMode = "showAll", bool pixelPerfect = false);
    // Makes width and height positive, covering the same area.
    static void normalize(rt::Rectangle& rect);
    // Bounds of the corners (0, 0) to (width, height) under the matrix; the
    // rectangle's own x and y do not enter.
    static rt::Rectangle getBounds(const rt::Rectangle& rectangle, const rt::Matrix& transformationMatrix);

    // The next scale factor that keeps pixels whole: integers at or above the
    // threshold (0.5 upwards, 1 downwards), fractions 1/n below it.
    static double nextSuitableScaleFactor(double factor, bool up);
};

} // namespace gpu2d::utils
