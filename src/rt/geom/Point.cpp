/*
 * Computes lengths, distances, blends and polar conversions for 2D points, with distance built on
 * subtract and length.
 */
#include "rt/geom/Point.h"

#include "rt/lang/Num.h"

#include <cmath>

namespace rt {

double Point::length() const {
    return std::sqrt(x * x + y * y);
}

void Point::normalize(double thickness) {
    double current = length();
    // A zero length would make the factor infinite or NaN and both coordinates NaN.
    if (current == 0)
        return;
    double factor = thickness / current;
    x *= factor;
    y *= factor;
}

double Point::distance(const Point& first, const Point& second) {
    return first.subtract(second).length();
}

Point Point::interpolate(const Point& first, const Point& second, double f) {
    // Starts from second: with first.x 10 and second.x 20, f = 0.25 gives 20 + 0.25 * -10 = 17.5.
    return Point(second.x + f * (first.x - second.x), second.y + f * (first.y - second.y));
}

Point Point::polar(double length, double angle) {
    return Point(length * std::cos(angle), length * std::sin(angle));
}

std::string Point::toString() const {
    return "(x=" + num::toString(x) + ", y=" + num::toString(y) + ")";
}

} // namespace rt
