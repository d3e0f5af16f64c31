#pragma once

#include "rt/gpu/Context3DResource.h"
#include "rt/gpu/Context3DTypes.h"

#include <cstdint>
#include <span>

namespace rt {

class ByteArray;

// The runtime's index buffer of 16-bit vertex indices, three per triangle.
// Made by Context3D::createIndexBuffer.
class IndexBuffer3D : public Context3DResource {
public:
    IndexBuffer3D(Context3D& context, int numIndices, Context3DBufferUsage usage);
    ~IndexBuffer3D() override;

    int numIndices() const { return m_NumIndices; }
    Context3DBufferUsage bufferUsage() const { return m_Usage; }

    // Writes count indices from data at startOffset. 32-bit indices keep their
    // low 16 bits, as the runtime does. Throws rt::RangeError when they do not
    // fit or data is too short.
    void uploadFromVector(std::span<const uint16_t> data, int startOffset, int count);
    void uploadFromVector(std::span<const uint32_t> data, int startOffset, int count);
    // Little-endian 16-bit indices from byteArrayOffset.
    void uploadFromByteArray(const ByteArray& data, int byteArrayOffset, int startOffset, int count);

    void dispose() { releaseResource(); }

private:
    void checkRange(std::size_t available, int startOffset, int count) const;
    void upload(std::span<const uint16_t> indices, int startOffset);

    int m_NumIndices = 0;
    Context3DBufferUsage m_Usage = Context3DBufferUsage::StaticDraw;
};

} // namespace rt
