#pragma once

#include "gpu2d/display/DisplayObject.h"

#include <cstdint>
#include <memory>

namespace gpu2d::display {

// An axis-aligned rectangle of four coloured vertices: 0 top-left, 1
// top-right, 2 bottom-left, 3 bottom-right. A quad does not draw itself: it
// hands its vertices to the render state's current batch.
class Quad : public DisplayObject {
public:
    // Throws rt::ArgumentError "Invalid size: width and height must not be zero".
    Quad(double width, double height, uint32_t color = 0xffffff, bool premultipliedAlpha = true);
    ~Quad() override;

    rt::Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(core::RenderSupport& support, double parentAlpha) override;
    void setAlpha(double value) override;

    uint32_t getVertexColor(int32_t vertexID) const;
    void setVertexColor(int32_t vertexID, uint32_t color);
    double getVertexAlpha(int32_t vertexID) const;
    void setVertexAlpha(int32_t vertexID, double alpha);
    // The colour of vertex 0; writing sets all four.
    uint32_t color() const;
    void setColor(uint32_t value);

    virtual void copyVertexDataTo(utils::VertexData& targetData, int32_t targetVertexID = 0) const;
    virtual void copyVertexDataTransformedTo(utils::VertexData& targetData, int32_t targetVertexID = 0,
                                             const rt::Matrix* matrix = nullptr) const;

    // Not plain opaque white: vertex colours or alphas differ from 1, or alpha is below 1.
    bool tinted() const { return mTinted; }
    bool premultipliedAlpha() const;

protected:
    // Subclasses hook vertex changes here.
    virtual void onVertexDataChanged();

    bool mTinted = false;
    std::unique_ptr<utils::VertexData> mVertexData;
};

} // namespace gpu2d::display
