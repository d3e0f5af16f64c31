#pragma once

#include <cstddef>
#include <cstdint>

namespace formats::zip {

// Little-endian reads over bytes that the archive reader holds: a whole byte
// array, or what has arrived so far of a stream. It never owns the bytes.
class ZipInput {
public:
    ZipInput(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    size_t bytesAvailable() const { return m_Size - m_Position; }
    size_t position() const { return m_Position; }
    // The next unread byte.
    const uint8_t* current() const { return m_Data + m_Position; }

    // Each read throws rt::EOFError when too few bytes remain.
    uint16_t readUnsignedShort();
    uint32_t readUnsignedInt();
    uint64_t readUnsignedLong();
    // The next `count` bytes, which stay owned by the holder of the input.
    const uint8_t* readBytes(size_t count);
    void skip(size_t count) { readBytes(count); }

private:
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Position = 0;
};

} // namespace formats::zip
