/*
 * Checks index uploads against the buffer's fixed size and passes them to the context as 16-bit
 * values. The buffer object holds no index data itself: each public upload calls liveContext,
 * checks the range, converts the input where needed and ends in the private upload, which calls
 * the backend hook. A failed check throws before the backend sees anything, so the earlier
 * contents stay.
 */
#include "rt/gpu/IndexBuffer3D.h"

#include "rt/amf/ByteArray.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"

#include <string>
#include <vector>

namespace rt {

IndexBuffer3D::IndexBuffer3D(Context3D& context, int numIndices, Context3DBufferUsage usage)
    : Context3DResource(context, Context3DResourceKind::IndexBuffer), m_NumIndices(numIndices),
      m_Usage(usage) {}

IndexBuffer3D::~IndexBuffer3D() = default;

void IndexBuffer3D::checkRange(std::size_t available, int startOffset, int count) const {
    // Subtracting count rather than adding it to startOffset avoids integer overflow. With 6
    // indices, start 3 and count 3 passes (3 > 3 is false), while start 4 and count 3 throws.
    if (startOffset < 0 || count < 0 || startOffset > m_NumIndices - count)
        throw RangeError("IndexBuffer3D: indices " + std::to_string(startOffset) + " + " +
                             std::to_string(count) + " exceed the buffer of " + std::to_string(m_NumIndices),
                         3768);
    if (available < static_cast<std::size_t>(count))
        throw RangeError("IndexBuffer3D: " + std::to_string(available) + " values are too few for " +
                             std::to_string(count) + " indices",
                         3768);
}

void IndexBuffer3D::upload(std::span<const uint16_t> indices, int startOffset) {
    liveContext("IndexBuffer3D").onUploadIndices(*this, startOffset, indices);
}

void IndexBuffer3D::uploadFromVector(std::span<const uint16_t> data, int startOffset, int count) {
    liveContext("IndexBuffer3D");
    checkRange(data.size(), startOffset, count);
    upload(data.first(static_cast<std::size_t>(count)), startOffset);
}

void IndexBuffer3D::uploadFromVector(std::span<const uint32_t> data, int startOffset, int count) {
    liveContext("IndexBuffer3D");
    checkRange(data.size(), startOffset, count);
    std::vector<uint16_t> indices(static_cast<std::size_t>(count));
    // Only the first count values are read, even if data is longer. 70000 is stored as 4464.
    for (std::size_t index = 0; index < indices.size(); ++index)
        indices[index] = static_cast<uint16_t>(data[index] & 0xFFFF);
    upload(indices, startOffset);
}

void IndexBuffer3D::uploadFromByteArray(const ByteArray& data, int byteArrayOffset, int startOffset,
                                        int count) {
    liveContext("IndexBuffer3D");
    // An offset equal to the length passes, but then leaves room only for a count of 0.
    if (byteArrayOffset < 0 || static_cast<uint32_t>(byteArrayOffset) > data.length())
        throw RangeError(
            "IndexBuffer3D: byte array offset " + std::to_string(byteArrayOffset) + " is out of range", 3768);
    // An odd last byte is dropped: 7 bytes from offset 2 leave 5, which makes 2 indices.
    const std::size_t available = (data.length() - static_cast<uint32_t>(byteArrayOffset)) / 2;
    checkRange(available, startOffset, count);
    std::vector<uint16_t> indices(static_cast<std::size_t>(count));
    const uint8_t* bytes = data.data() + byteArrayOffset;
    // Joining single bytes works at odd offsets and on any host byte order: 0x34, 0x12 gives
    // 0x1234.
    for (std::size_t index = 0; index < indices.size(); ++index)
        indices[index] = static_cast<uint16_t>(bytes[index * 2] | (bytes[index * 2 + 1] << 8));
    upload(indices, startOffset);
}

} // namespace rt
