/*
 * Tests, intersects, joins, grows and prints rectangles held as a corner plus a size. intersects
 * asks intersection, which returns an all-zero rectangle for no overlap, so the two agree.
 */
#include "rt/geom/Rectangle.h"

#include "rt/lang/Num.h"

#include <algorithm>

namespace rt {

bool Rectangle::containsRect(const Rectangle& other) const {
    // An empty rectangle does not count as contained, even when its corner lies inside.
    if (other.isEmpty())
        return false;
    return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& other) const {
    return !intersection(other).isEmpty();
}

Rectangle Rectangle::intersection(const Rectangle& other) const {
    double left = std::max(x, other.x);
    double top = std::max(y, other.y);
    double rightEdge = std::min(right(), other.right());
    double bottomEdge = std::min(bottom(), other.bottom());
    // Edges that merely touch are no overlap: x 0 width 10 against x 10 gives left 10 and right
    // 10.
    if (rightEdge <= left || bottomEdge <= top)
        return Rectangle();
    return Rectangle(left, top, rightEdge - left, bottomEdge - top);
}

Rectangle Rectangle::unionWith(const Rectangle& other) const {
    // Without this, a zero rectangle would stretch the union to the origin.
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    double left = std::min(x, other.x);
    double top = std::min(y, other.y);
    return Rectangle(left, top, std::max(right(), other.right()) - left,
                     std::max(bottom(), other.bottom()) - top);
}

void Rectangle::inflate(double dx, double dy) {
    // The centre stays put: x 10 width 20 inflated by 5 becomes x 5 width 30.
    x -= dx;
    width += 2 * dx;
    y -= dy;
    height += 2 * dy;
}

std::string Rectangle::toString() const {
    return "(x=" + num::toString(x) + ", y=" + num::toString(y) + ", w=" + num::toString(width) +
           ", h=" + num::toString(height) + ")";
}

} // namespace rt
