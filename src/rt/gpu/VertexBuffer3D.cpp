/*
 * Checks vertex data and passes it to the context as raw bytes, for a whole buffer or a run of
 * vertices within it. Every upload goes through the same range check, which counts in 32-bit
 * values, before the data is narrowed to the exact size needed. Only doubles need a converted
 * copy; floats and bytes are passed on as views of the caller's memory.
 */
#include "rt/gpu/VertexBuffer3D.h"

#include "rt/amf/ByteArray.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"

#include <cstring>
#include <string>
#include <vector>

namespace rt {

VertexBuffer3D::VertexBuffer3D(Context3D& context, int numVertices, int data32PerVertex,
                               Context3DBufferUsage usage)
    : Context3DResource(context, Context3DResourceKind::VertexBuffer), m_NumVertices(numVertices),
      m_Data32PerVertex(data32PerVertex), m_Usage(usage) {}

VertexBuffer3D::~VertexBuffer3D() = default;

void VertexBuffer3D::checkRange(std::size_t available, int startVertex, int numVertices) const {
    // Subtracting avoids the overflow that startVertex + numVertices could cause. In a buffer of
    // 100, start 90 with 20 vertices fails because 90 > 80. Zero vertices at start 100 pass.
    if (startVertex < 0 || numVertices < 0 || startVertex > m_NumVertices - numVertices)
        throw RangeError("VertexBuffer3D: vertices " + std::to_string(startVertex) + " + " +
                             std::to_string(numVertices) + " exceed the buffer of " +
                             std::to_string(m_NumVertices),
                         3768);
    if (available < static_cast<std::size_t>(numVertices) * static_cast<std::size_t>(m_Data32PerVertex))
        throw RangeError("VertexBuffer3D: " + std::to_string(available) + " values are too few for " +
                             std::to_string(numVertices) + " vertices",
                         3768);
}

void VertexBuffer3D::uploadFromVector(std::span<const double> data, int startVertex, int numVertices) {
    Context3D& context = liveContext("VertexBuffer3D");
    checkRange(data.size(), startVertex, numVertices);
    const std::size_t count =
        static_cast<std::size_t>(numVertices) * static_cast<std::size_t>(m_Data32PerVertex);
    // Depends on checkRange having shown that data holds count values. This copy is gone when the
    // method returns, so the span passed below is valid only during the call.
    std::vector<float> values(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count));
    context.onUploadVertices(
        *this, startVertex, numVertices,
        std::span(reinterpret_cast<const uint8_t*>(values.data()), count * sizeof(float)));
}

void VertexBuffer3D::uploadFromVector(std::span<const float> data, int startVertex, int numVertices) {
    Context3D& context = liveContext("VertexBuffer3D");
    checkRange(data.size(), startVertex, numVertices);
    const std::size_t count =
        static_cast<std::size_t>(numVertices) * static_cast<std::size_t>(m_Data32PerVertex);
    context.onUploadVertices(*this, startVertex, numVertices,
                             std::span(reinterpret_cast<const uint8_t*>(data.data()), count * sizeof(float)));
}

void VertexBuffer3D::uploadFromByteArray(const ByteArray& data, int byteArrayOffset, int startVertex,
                                         int numVertices) {
    // An offset at the very end is accepted and leaves an empty span, which checkRange then judges
    // against the vertices asked for.
    if (byteArrayOffset < 0 || static_cast<uint32_t>(byteArrayOffset) > data.length())
        throw RangeError("VertexBuffer3D: byte array offset " + std::to_string(byteArrayOffset) +
                             " is out of range",
                         3768);
    uploadFromBytes(
        std::span(data.data() + byteArrayOffset, data.length() - static_cast<uint32_t>(byteArrayOffset)),
        startVertex, numVertices);
}

void VertexBuffer3D::uploadFromBytes(std::span<const uint8_t> data, int startVertex, int numVertices) {
    Context3D& context = liveContext("VertexBuffer3D");
    // The division rounds down, so 1 to 3 trailing bytes do not count as a value. With 3 values
    // per vertex, 2 vertices need 6 values, or 24 bytes, and 23 bytes give only 5.
    checkRange(data.size() / 4, startVertex, numVertices);
    const std::size_t bytes =
        static_cast<std::size_t>(numVertices) * static_cast<std::size_t>(m_Data32PerVertex) * 4;
    context.onUploadVertices(*this, startVertex, numVertices, data.first(bytes));
}

} // namespace rt
