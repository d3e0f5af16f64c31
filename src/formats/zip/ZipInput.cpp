/*
 * Builds little-endian integers byte by byte, so host byte order and alignment do not matter.
 */
#include "formats/zip/ZipInput.h"

#include "rt/lang/Error.h"

namespace formats::zip {

uint16_t ZipInput::readUnsignedShort() {
    const uint8_t* p = readBytes(2);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t ZipInput::readUnsignedInt() {
    const uint8_t* p = readBytes(4);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t ZipInput::readUnsignedLong() {
    // Two statements fix the order: the low half is stored first.
    uint64_t low = readUnsignedInt();
    uint64_t high = readUnsignedInt();
    return low | high << 32;
}

const uint8_t* ZipInput::readBytes(size_t count) {
    // Comparing with the remainder cannot overflow, and a failed read leaves the position
    // unchanged.
    if (count > bytesAvailable())
        throw rt::EOFError("Error #2030: End of file was encountered.");
    const uint8_t* p = m_Data + m_Position;
    m_Position += count;
    return p;
}

} // namespace formats::zip
