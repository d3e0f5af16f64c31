#pragma once

#include "rt/gpu/Context3DResource.h"
#include "rt/gpu/Context3DTypes.h"

#include <cstdint>
#include <span>

namespace rt {

class ByteArray;

// The runtime's vertex buffer: numVertices vertices of data32PerVertex 32-bit
// values each. Made by Context3D::createVertexBuffer.
class VertexBuffer3D : public Context3DResource {
public:
    VertexBuffer3D(Context3D& context, int numVertices, int data32PerVertex, Context3DBufferUsage usage);
    ~VertexBuffer3D() override;

    int numVertices() const { return m_NumVertices; }
    int data32PerVertex() const { return m_Data32PerVertex; }
    Context3DBufferUsage bufferUsage() const { return m_Usage; }

    // Writes numVertices vertices from data (numVertices * data32PerVertex
    // values; numbers become 32-bit floats) at startVertex. Throws
    // rt::RangeError when the vertices do not fit or data is too short.
    void uploadFromVector(std::span<const double> data, int startVertex, int numVertices);
    void uploadFromVector(std::span<const float> data, int startVertex, int numVertices);
    // The same from raw bytes (little-endian 32-bit values) at byteArrayOffset.
    void uploadFromByteArray(const ByteArray& data, int byteArrayOffset, int startVertex, int numVertices);
    void uploadFromBytes(std::span<const uint8_t> data, int startVertex, int numVertices);

    void dispose() { releaseResource(); }

private:
    void checkRange(std::size_t available, int startVertex, int numVertices) const;

    int m_NumVertices = 0;
    int m_Data32PerVertex = 0;
    Context3DBufferUsage m_Usage = Context3DBufferUsage::StaticDraw;
};

} // namespace rt
