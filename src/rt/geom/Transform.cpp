/*
 * Forwards reads and writes of the matrix and colour transform to the owning display object and
 * keeps no copy of them. The owner is held by a plain pointer, so it must still exist whenever a
 * method is called.
 */
#include "rt/geom/Transform.h"

#include "rt/display/DisplayObject.h"

#include <cmath>

namespace rt {

Matrix Transform::matrix() const {
    return m_Owner->matrix();
}

void Transform::setMatrix(const Matrix& matrix) {
    m_Owner->setMatrix(matrix);
}

ColorTransform Transform::colorTransform() const {
    return m_Owner->colorTransform();
}

void Transform::setColorTransform(const ColorTransform& colorTransform) {
    m_Owner->setColorTransform(colorTransform);
}

Matrix Transform::concatenatedMatrix() const {
    return m_Owner->concatenatedMatrix();
}

ColorTransform Transform::concatenatedColorTransform() const {
    return m_Owner->concatenatedColorTransform();
}

Rectangle Transform::pixelBounds() const {
    const Rectangle bounds = m_Owner->getBounds(m_Owner->topmostAncestor());
    // Edges are rounded rather than the size: left 1.2 and right 3.5 give left 1 and width 4 - 1 =
    // 3, so the fractional right edge stays covered.
    const double left = std::floor(bounds.x);
    const double top = std::floor(bounds.y);
    return Rectangle(left, top, std::ceil(bounds.right()) - left, std::ceil(bounds.bottom()) - top);
}

} // namespace rt
