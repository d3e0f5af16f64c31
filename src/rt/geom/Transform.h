#pragma once

#include "rt/geom/ColorTransform.h"
#include "rt/geom/Matrix.h"
#include "rt/geom/Rectangle.h"

namespace rt {

class DisplayObject;

// The runtime's transform object (flash.geom.Transform): a view on one
// display object's matrix and colour transform. Reading gives copies;
// setting applies the whole value to the object at once.
class Transform {
public:
    explicit Transform(DisplayObject& owner) : m_Owner(&owner) {}

    Matrix matrix() const;
    void setMatrix(const Matrix& matrix);
    ColorTransform colorTransform() const;
    void setColorTransform(const ColorTransform& colorTransform);

    // From the object's space to the stage (or to its topmost ancestor).
    Matrix concatenatedMatrix() const;
    ColorTransform concatenatedColorTransform() const;
    // The object's bounds on the stage, rounded out to whole pixels.
    Rectangle pixelBounds() const;

private:
    DisplayObject* m_Owner;
};

} // namespace rt
