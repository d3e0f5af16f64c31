/*
 * Composes, inverts, builds and prints 2D affine matrices. concat, rotate and scale add a step
 * after the existing mapping, so the order of calls matters, while createBox overwrites what was
 * there. Steps that mix several fields compute a whole new matrix from the old values before
 * assigning it.
 */
#include "rt/geom/Matrix.h"

#include "rt/lang/Num.h"

#include <cmath>

namespace rt {

void Matrix::concat(const Matrix& m) {
    // The separate result lets m be this very matrix.
    Matrix result(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
                  tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty);
    *this = result;
}

void Matrix::invert() {
    double determinant = a * d - b * c;
    if (determinant == 0) {
        *this = Matrix(0, 0, 0, 0, -tx, -ty);
        return;
    }
    Matrix result(d / determinant, -b / determinant, -c / determinant, a / determinant, 0, 0);
    // The inverse translation is the old one sent through the inverted linear part and negated: a
    // scale of 2 with tx 10 gives a = 0.5 and tx = -5, which maps 10 back to 0.
    result.tx = -(result.a * tx + result.c * ty);
    result.ty = -(result.b * tx + result.d * ty);
    *this = result;
}

void Matrix::rotate(double angle) {
    double cosine = std::cos(angle);
    double sine = std::sin(angle);
    *this = Matrix(a * cosine - b * sine, a * sine + b * cosine, c * cosine - d * sine, c * sine + d * cosine,
                   tx * cosine - ty * sine, tx * sine + ty * cosine);
}

void Matrix::scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

void Matrix::createBox(double scaleX, double scaleY, double rotation, double txValue, double tyValue) {
    // The runtime's formula: b scales with scaleY and c with scaleX.
    a = std::cos(rotation) * scaleX;
    b = std::sin(rotation) * scaleY;
    c = -std::sin(rotation) * scaleX;
    d = std::cos(rotation) * scaleY;
    tx = txValue;
    ty = tyValue;
}

std::string Matrix::toString() const {
    return "(a=" + num::toString(a) + ", b=" + num::toString(b) + ", c=" + num::toString(c) +
           ", d=" + num::toString(d) + ", tx=" + num::toString(tx) + ", ty=" + num::toString(ty) + ")";
}

} // namespace rt
