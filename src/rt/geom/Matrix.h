#pragma once

#include "rt/geom/Point.h"

#include <string>

namespace rt {

// The runtime's 2D affine matrix (flash.geom.Matrix): a plain value. It maps
// (x, y) to (a*x + c*y + tx, b*x + d*y + ty). The transforming methods apply
// their step after what the matrix already does; concat(m) applies m after it.
class Matrix {
public:
    Matrix() = default;
    Matrix(double aValue, double bValue, double cValue, double dValue, double txValue, double tyValue)
        : a(aValue), b(bValue), c(cValue), d(dValue), tx(txValue), ty(tyValue) {}

    void identity() { *this = Matrix(); }
    void setTo(double aValue, double bValue, double cValue, double dValue, double txValue, double tyValue) {
        *this = Matrix(aValue, bValue, cValue, dValue, txValue, tyValue);
    }
    void copyFrom(const Matrix& other) { *this = other; }
    Matrix clone() const { return *this; }

    void concat(const Matrix& other);
    // A singular matrix (determinant 0) becomes (0, 0, 0, 0, -tx, -ty).
    void invert();
    void rotate(double angle);
    void scale(double sx, double sy);
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    // The runtime's box: (cos*sx, sin*sy, -sin*sx, cos*sy, tx, ty).
    void createBox(double scaleX, double scaleY, double rotation = 0, double txValue = 0, double tyValue = 0);

    Point transformPoint(const Point& point) const {
        return Point(a * point.x + c * point.y + tx, b * point.x + d * point.y + ty);
    }
    Point deltaTransformPoint(const Point& point) const {
        return Point(a * point.x + c * point.y, b * point.x + d * point.y);
    }

    // "(a=1, b=0, c=0, d=1, tx=0, ty=0)"
    std::string toString() const;

    friend bool operator==(const Matrix&, const Matrix&) = default;

    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;
};

} // namespace rt
