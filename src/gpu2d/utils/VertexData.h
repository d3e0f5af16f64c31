#pragma once

#include "rt/geom/Matrix.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gpu2d::utils {

// The CPU-side vertices of quads and batches: per vertex x, y, r, g, b, a, u, v
// in one flat array that uploads to a vertex buffer unchanged. With
// premultipliedAlpha the colour channels are stored multiplied by alpha.
//
// The array's length changes only through setNumVertices and append; an
// index outside it throws rt::RangeError instead of growing it.
class VertexData {
public:
    static constexpr int32_t ELEMENTS_PER_VERTEX = 8;
    static constexpr int32_t POSITION_OFFSET = 0;
    static constexpr int32_t COLOR_OFFSET = 2;
    static constexpr int32_t TEXCOORD_OFFSET = 6;

    // Every vertex starts at alpha 1.0 and 0 everywhere else.
    explicit VertexData(int32_t numVertices, bool premultipliedAlpha = false);

    // A copy of numVertices vertices from vertexID (-1: to the end).
    std::unique_ptr<VertexData> clone(int32_t vertexID = 0, int32_t numVertices = -1) const;
    void copyTo(VertexData& targetData, int32_t targetVertexID = 0, int32_t vertexID = 0,
                int32_t numVertices = -1) const;
    // Positions are transformed by the matrix when one is given; everything
    // else is copied as stored, whatever either store's alpha mode.
    void copyTransformedTo(VertexData& targetData, int32_t targetVertexID = 0,
                           const rt::Matrix* matrix = nullptr, int32_t vertexID = 0,
                           int32_t numVertices = -1) const;
    // Appends the other store's values as stored (no conversion).
    void append(const VertexData& data);

    void setPosition(int32_t vertexID, double x, double y);
    rt::Point getPosition(int32_t vertexID) const;
    void setColorAndAlpha(int32_t vertexID, uint32_t color, double alpha);
    void setColor(int32_t vertexID, uint32_t color);
    uint32_t getColor(int32_t vertexID) const;
    void setAlpha(int32_t vertexID, double alpha);
    double getAlpha(int32_t vertexID) const;
    void setTexCoords(int32_t vertexID, double u, double v);
    rt::Point getTexCoords(int32_t vertexID) const;
    void translateVertex(int32_t vertexID, double deltaX, double deltaY);
    void transformVertex(int32_t vertexID, const rt::Matrix& matrix, int32_t numVertices = 1);
    void setUniformColor(uint32_t color);
    void setUniformAlpha(double alpha);
    void scaleAlpha(int32_t vertexID, double factor, int32_t numVertices = 1);
    rt::Rectangle getBounds(const rt::Matrix* transformationMatrix = nullptr, int32_t vertexID = 0,
                            int32_t numVertices = -1) const;
    std::string toString() const;

    // Whether any colour or alpha value of any vertex differs from 1.
    bool tinted() const;

    // Converts the stored colours to the new mode when updateData is true.
    void setPremultipliedAlpha(bool value, bool updateData = true);
    bool premultipliedAlpha() const { return mPremultipliedAlpha; }

    int32_t numVertices() const { return mNumVertices; }
    void setNumVertices(int32_t value);

    // The array itself (numVertices * 8 values).
    const std::vector<double>& rawData() const { return mRawData; }
    std::vector<double>& rawData() { return mRawData; }

private:
    // Clamps a range as every ranged operation does: a negative count or one
    // past the end means "to the end".
    int32_t clampCount(int32_t vertexID, int32_t numVertices) const;
    // Throws rt::RangeError unless vertices [vertexID, vertexID + count) exist.
    void checkRange(int32_t vertexID, int32_t count) const;
    size_t offsetOf(int32_t vertexID, int32_t element) const;

    std::vector<double> mRawData;
    bool mPremultipliedAlpha = false;
    int32_t mNumVertices = 0;
};

} // namespace gpu2d::utils
