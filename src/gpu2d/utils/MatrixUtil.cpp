/*
 * Composes 2D affine matrices that map (x, y) to (a*x + c*y + tx, b*x + d*y + ty), and widens them
 * to 4x4 form. The prepend methods work on the input side of the matrix, while skew works on its
 * output side. Angles are in radians, as std::sin and std::cos expect.
 */
#include "gpu2d/utils/MatrixUtil.h"

#include <cmath>

namespace gpu2d::utils {

rt::Matrix3D MatrixUtil::convertTo3D(const rt::Matrix& matrix) {
    rt::Matrix3D result;
    convertTo3D(matrix, result);
    return result;
}

void MatrixUtil::convertTo3D(const rt::Matrix& matrix, rt::Matrix3D& resultMatrix) {
    // Starting from the identity lets z pass through unchanged; only the six 2D values are
    // overwritten.
    rt::Matrix3D::RawData raw{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    raw[0] = matrix.a;
    raw[1] = matrix.b;
    raw[4] = matrix.c;
    raw[5] = matrix.d;
    raw[12] = matrix.tx;
    raw[13] = matrix.ty;
    resultMatrix.setRawData(raw);
}

void MatrixUtil::skew(rt::Matrix& matrix, double skewX, double skewY) {
    const double sinX = std::sin(skewX);
    const double cosX = std::cos(skewX);
    const double sinY = std::sin(skewY);
    const double cosY = std::cos(skewY);
    // The skew follows the matrix, so the translation is skewed too. The six arguments are
    // computed from the old values before setTo runs.
    matrix.setTo(matrix.a * cosY - matrix.b * sinX, matrix.a * sinY + matrix.b * cosX,
                 matrix.c * cosY - matrix.d * sinX, matrix.c * sinY + matrix.d * cosX,
                 matrix.tx * cosY - matrix.ty * sinX, matrix.tx * sinY + matrix.ty * cosX);
}

void MatrixUtil::prependMatrix(rt::Matrix& base, const rt::Matrix& prep) {
    base.setTo(base.a * prep.a + base.c * prep.b, base.b * prep.a + base.d * prep.b,
               base.a * prep.c + base.c * prep.d, base.b * prep.c + base.d * prep.d,
               base.tx + base.a * prep.tx + base.c * prep.ty, base.ty + base.b * prep.tx + base.d * prep.ty);
}

// The offset passes through a, b, c and d first: with a = 2, c = 0 and tx = 5, a shift of 10 in x
// gives tx = 25.
void MatrixUtil::prependTranslation(rt::Matrix& matrix, double tx, double ty) {
    matrix.tx += matrix.a * tx + matrix.c * ty;
    matrix.ty += matrix.b * tx + matrix.d * ty;
}

void MatrixUtil::prependScale(rt::Matrix& matrix, double sx, double sy) {
    matrix.setTo(matrix.a * sx, matrix.b * sx, matrix.c * sy, matrix.d * sy, matrix.tx, matrix.ty);
}

// On the identity, a quarter turn gives about a = 0, b = 1, c = -1, d = 0, so (1, 0) maps to (0,
// 1).
void MatrixUtil::prependRotation(rt::Matrix& matrix, double angle) {
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    matrix.setTo(matrix.a * cosine + matrix.c * sine, matrix.b * cosine + matrix.d * sine,
                 matrix.c * cosine - matrix.a * sine, matrix.d * cosine - matrix.b * sine, matrix.tx,
                 matrix.ty);
}

// With skewX equal to skewY this gives the same result as prependRotation with that angle.
void MatrixUtil::prependSkew(rt::Matrix& matrix, double skewX, double skewY) {
    const double sinX = std::sin(skewX);
    const double cosX = std::cos(skewX);
    const double sinY = std::sin(skewY);
    const double cosY = std::cos(skewY);
    matrix.setTo(matrix.a * cosY + matrix.c * sinY, matrix.b * cosY + matrix.d * sinY,
                 matrix.c * cosX - matrix.a * sinX, matrix.d * cosX - matrix.b * sinX, matrix.tx, matrix.ty);
}

} // namespace gpu2d::utils
