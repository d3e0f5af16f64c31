/*
 * Fills a column-ordered 4x4 array with the identity and transposes it in place.
 */
#include "rt/geom/Matrix3D.h"

#include <utility>

namespace rt {

Matrix3D::Matrix3D() {
    identity();
}

void Matrix3D::identity() {
    m_RawData = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void Matrix3D::transpose() {
    // Visits the cells on one side of the diagonal, as swapping a pair twice would undo it.
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
            std::swap(m_RawData[column * 4 + row], m_RawData[row * 4 + column]);
}

} // namespace rt
