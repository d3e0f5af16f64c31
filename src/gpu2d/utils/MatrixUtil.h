#pragma once

#include "rt/geom/Matrix3D.h"
#include "rt/geom/Matrix.h"
#include "rt/geom/Point.h"

namespace gpu2d::utils {

// 2D matrix operations. "Prepend" makes the given step apply first: the
// result maps p to M(T(p)). The matrix argument is changed in place.
class MatrixUtil {
public:
    MatrixUtil() = delete;

    // The 4x4 form: a, b, c, d, tx, ty at raw positions 0, 1, 4, 5, 12, 13.
    static rt::Matrix3D convertTo3D(const rt::Matrix& matrix);
    static void convertTo3D(const rt::Matrix& matrix, rt::Matrix3D& resultMatrix);
    static rt::Point transformCoords(const rt::Matrix& matrix, double x, double y) {
        return rt::Point(matrix.a * x + matrix.c * y + matrix.tx, matrix.b * x + matrix.d * y + matrix.ty);
    }
    // Applies the skew after the matrix.
    static void skew(rt::Matrix& matrix, double skewX, double skewY);
    static void prependMatrix(rt::Matrix& base, const rt::Matrix& prep);
    static void prependTranslation(rt::Matrix& matrix, double tx, double ty);
    static void prependScale(rt::Matrix& matrix, double sx, double sy);
    static void prependRotation(rt::Matrix& matrix, double angle);
    static void prependSkew(rt::Matrix& matrix, double skewX, double skewY);
};

} // namespace gpu2d::utils
