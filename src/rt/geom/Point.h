#pragma once

#include <string>

namespace rt {

// The runtime's 2D point (flash.geom.Point): a plain value.
class Point {
public:
    Point() = default;
    Point(double xValue, double yValue) : x(xValue), y(yValue) {}

    double length() const;
    Point add(const Point& other) const { return Point(x + other.x, y + other.y); }
    Point subtract(const Point& other) const { return Point(x - other.x, y - other.y); }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    // Scales the point to the given length; the zero point stays as it is.
    void normalize(double thickness);
    void setTo(double xValue, double yValue) {
        x = xValue;
        y = yValue;
    }
    void copyFrom(const Point& other) { *this = other; }
    Point clone() const { return *this; }
    bool equals(const Point& other) const { return x == other.x && y == other.y; }

    static double distance(const Point& first, const Point& second);
    // f = 1 gives first, f = 0 gives second.
    static Point interpolate(const Point& first, const Point& second, double f);
    static Point polar(double length, double angle);

    // "(x=1, y=2)"
    std::string toString() const;

    friend bool operator==(const Point&, const Point&) = default;

    double x = 0;
    double y = 0;
};

} // namespace rt
