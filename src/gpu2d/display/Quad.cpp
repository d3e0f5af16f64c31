/*
 * Keeps a rectangle as four vertices in its vertex data and hands them out by copy, so that a
 * batch can gather many rectangles into one draw. The colour and alpha setters for vertices write
 * to the vertex data first, then call the change hook, then work out the tint flag again, which
 * tells a batch whether vertex colours have to be multiplied in. The size exists only as the
 * position of vertex 3.
 */
#include "gpu2d/display/Quad.h"

#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/utils/VertexData.h"
#include "rt/lang/Error.h"

namespace gpu2d::display {

Quad::Quad(double width, double height, uint32_t color, bool premultipliedAlpha) {
    if (width == 0.0 || height == 0.0)
        throw rt::ArgumentError("Invalid size: width and height must not be zero");
    mTinted = color != 0xffffff;
    mVertexData = std::make_unique<utils::VertexData>(4, premultipliedAlpha);
    mVertexData->setPosition(0, 0.0, 0.0);
    mVertexData->setPosition(1, width, 0.0);
    mVertexData->setPosition(2, 0.0, height);
    mVertexData->setPosition(3, width, height);
    mVertexData->setUniformColor(color);
    // While the constructor runs, this call reaches Quad's own empty version; the override of a
    // subclass does not run here.
    onVertexDataChanged();
}

Quad::~Quad() = default;

void Quad::onVertexDataChanged() {}

rt::Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    if (targetSpace == this) {
        // Vertex 3 doubles as width and height because the constructor puts vertex 0 at the
        // origin.
        const rt::Point corner = mVertexData->getPosition(3);
        return rt::Rectangle(0.0, 0.0, corner.x, corner.y);
    }
    if (targetSpace == parent() && rotation() == 0.0 && skewX() == 0.0 && skewY() == 0.0) {
        const double scaleXValue = scaleX();
        const double scaleYValue = scaleY();
        const rt::Point corner = mVertexData->getPosition(3);
        rt::Rectangle result(x() - pivotX() * scaleXValue, y() - pivotY() * scaleYValue,
                             corner.x * scaleXValue, corner.y * scaleYValue);
        // A mirrored quad extends to the left of its x: with x 10, pivot 0, width 20 and scale -1,
        // the width of -20 becomes 20 and x becomes -10.
        if (scaleXValue < 0) {
            result.width *= -1;
            result.x -= result.width;
        }
        if (scaleYValue < 0) {
            result.height *= -1;
            result.y -= result.height;
        }
        return result;
    }
    const rt::Matrix matrix = getTransformationMatrix(targetSpace);
    return mVertexData->getBounds(&matrix, 0, 4);
}

void Quad::render(core::RenderSupport& support, double parentAlpha) {
    support.batchQuad(*this, parentAlpha);
}

void Quad::setAlpha(double value) {
    DisplayObject::setAlpha(value);
    // At full alpha the vertices may still carry colours of their own, so they decide.
    mTinted = value < 1.0 ? true : mVertexData->tinted();
}

uint32_t Quad::getVertexColor(int32_t vertexID) const {
    return mVertexData->getColor(vertexID);
}

void Quad::setVertexColor(int32_t vertexID, uint32_t color) {
    mVertexData->setColor(vertexID, color);
    onVertexDataChanged();
    // White on one vertex proves nothing about the other three, so the whole vertex data is asked.
    mTinted = color != 0xffffff ? true : mVertexData->tinted();
}

double Quad::getVertexAlpha(int32_t vertexID) const {
    return mVertexData->getAlpha(vertexID);
}

void Quad::setVertexAlpha(int32_t vertexID, double alpha) {
    mVertexData->setAlpha(vertexID, alpha);
    onVertexDataChanged();
    mTinted = alpha != 1.0 ? true : mVertexData->tinted();
}

uint32_t Quad::color() const {
    return mVertexData->getColor(0);
}

void Quad::setColor(uint32_t value) {
    for (int32_t i = 0; i < 4; ++i)
        mVertexData->setColor(i, value);
    onVertexDataChanged();
    mTinted = (value != 0xffffff || alpha() != 1.0) ? true : mVertexData->tinted();
}

void Quad::copyVertexDataTo(utils::VertexData& targetData, int32_t targetVertexID) const {
    mVertexData->copyTo(targetData, targetVertexID);
}

void Quad::copyVertexDataTransformedTo(utils::VertexData& targetData, int32_t targetVertexID,
                                       const rt::Matrix* matrix) const {
    mVertexData->copyTransformedTo(targetData, targetVertexID, matrix, 0, 4);
}

bool Quad::premultipliedAlpha() const {
    return mVertexData->premultipliedAlpha();
}

} // namespace gpu2d::display
