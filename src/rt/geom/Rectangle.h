#pragma once

#include "rt/geom/Point.h"

#include <string>

namespace rt {

// The runtime's rectangle (flash.geom.Rectangle): a plain value. It contains
// a point when x <= px < x + width and y <= py < y + height, and is empty
// when its width or height is 0 or less.
class Rectangle {
public:
    Rectangle() = default;
    Rectangle(double xValue, double yValue, double widthValue, double heightValue)
        : x(xValue), y(yValue), width(widthValue), height(heightValue) {}

    double left() const { return x; }
    double right() const { return x + width; }
    double top() const { return y; }
    double bottom() const { return y + height; }
    // Moving an edge keeps the opposite edge in place.
    void setLeft(double value) {
        width -= value - x;
        x = value;
    }
    void setRight(double value) { width = value - x; }
    void setTop(double value) {
        height -= value - y;
        y = value;
    }
    void setBottom(double value) { height = value - y; }
    Point topLeft() const { return Point(x, y); }
    Point bottomRight() const { return Point(right(), bottom()); }
    Point size() const { return Point(width, height); }

    bool isEmpty() const { return width <= 0 || height <= 0; }
    void setEmpty() { x = y = width = height = 0; }
    void setTo(double xValue, double yValue, double widthValue, double heightValue) {
        x = xValue;
        y = yValue;
        width = widthValue;
        height = heightValue;
    }
    void copyFrom(const Rectangle& other) { *this = other; }
    Rectangle clone() const { return *this; }
    bool equals(const Rectangle& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }

    bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    bool containsPoint(const Point& point) const { return contains(point.x, point.y); }
    bool containsRect(const Rectangle& other) const;
    bool intersects(const Rectangle& other) const;
    // The common area; (0, 0, 0, 0) when the two do not overlap.
    Rectangle intersection(const Rectangle& other) const;
    // The smallest rectangle holding both; an empty side is ignored.
    Rectangle unionWith(const Rectangle& other) const;

    void inflate(double dx, double dy);
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }

    // "(x=0, y=0, w=10, h=10)"
    std::string toString() const;

    friend bool operator==(const Rectangle&, const Rectangle&) = default;

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

} // namespace rt
