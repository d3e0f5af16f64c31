#pragma once

#include "rt/Forward.h"
#include "rt/lang/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Amf3Reader;
class Amf3Writer;

// Byte order of the multi-byte reads and writes.
enum class Endian : uint8_t { BigEndian, LittleEndian };

enum class CompressionAlgorithm : uint8_t {
    Zlib,    // a zlib stream (header and Adler-32 trailer)
    Deflate, // raw deflate data
};

// The runtime's byte array: a growable buffer with a read/write position.
// Reading past the end throws rt::EOFError; writing past the end grows the
// buffer (a gap between the old end and the position is filled with zeros).
// Objects are read and written in AMF 3, the only object encoding we use.
class ByteArray : public Object {
public:
    static constexpr std::string_view kBigEndian = "bigEndian";
    static constexpr std::string_view kLittleEndian = "littleEndian";
    // Decompression stops with an error beyond this size, so that a small
    // hostile stream cannot exhaust memory (the largest data file is far smaller).
    static constexpr size_t kMaxUncompressedLength = size_t(1) << 30;
    // Lengths and positions are 32-bit in the runtime.
    static constexpr size_t kMaxLength = 0xFFFFFFFFu;

    static std::shared_ptr<ByteArray> create() { return std::make_shared<ByteArray>(); }
    static std::shared_ptr<ByteArray> create(std::vector<uint8_t> bytes) {
        return std::make_shared<ByteArray>(std::move(bytes));
    }

    ByteArray() = default;
    explicit ByteArray(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    ByteArray(const ByteArray& other);
    ByteArray& operator=(const ByteArray& other);
    ~ByteArray() override;

    // ---- state ----------------------------------------------------------------
    Endian endian() const { return m_Endian; }
    void setEndian(Endian endian) { m_Endian = endian; }
    // "bigEndian" or "littleEndian"; any other name throws rt::ArgumentError.
    std::string_view endianName() const { return m_Endian == Endian::BigEndian ? kBigEndian : kLittleEndian; }
    void setEndianName(std::string_view name);

    // The position may lie beyond the end: reads there fail, writes fill the gap.
    uint32_t position() const { return static_cast<uint32_t>(m_Position); }
    void setPosition(uint32_t position) { m_Position = position; }
    uint32_t length() const { return static_cast<uint32_t>(m_Bytes.size()); }
    // Grows with zeros or truncates; a position past the new end moves to the end.
    void setLength(uint32_t length);
    uint32_t bytesAvailable() const {
        return m_Position < m_Bytes.size() ? static_cast<uint32_t>(m_Bytes.size() - m_Position) : 0;
    }
    // Empties the buffer and rewinds (and frees the storage).
    void clear();

    // ---- raw access for other layers --------------------------------------------
    const uint8_t* data() const { return m_Bytes.data(); }
    uint8_t* data() { return m_Bytes.data(); }
    std::vector<uint8_t>& bytes() { return m_Bytes; }
    const std::vector<uint8_t>& bytes() const { return m_Bytes; }
    // The byte at an index (throws rt::RangeError past the end).
    uint8_t at(uint32_t index) const;
    // Stores the low 8 bits; an index past the end grows the buffer with zeros.
    void setAt(uint32_t index, int32_t value);

    // ---- reading (each throws rt::EOFError when too few bytes remain) -------------
    bool readBoolean();
    int32_t readByte();
    uint32_t readUnsignedByte();
    int32_t readShort();
    uint32_t readUnsignedShort();
    int32_t readInt();
    uint32_t readUnsignedInt();
    double readFloat();
    double readDouble();
    // A 16-bit byte count, then that many bytes of UTF-8.
    std::string readUTF();
    // `length` bytes of UTF-8. A leading byte order mark is skipped and the
    // text ends at the first zero byte (the position still moves by `length`);
    // malformed sequences read as U+FFFD.
    std::string readUTFBytes(uint32_t length);
    // "utf-8" or "iso-8859-1" (also "latin1"); any other name reads as UTF-8,
    // the runtime's fallback for charsets it does not know.
    std::string readMultiByte(uint32_t length, std::string_view charSet);
    // Copies `length` bytes (0: all that remain) into `target` at `offset`,
    // growing it as needed; the target's position does not move.
    void readBytes(ByteArray& target, uint32_t offset = 0, uint32_t length = 0);
    // One AMF 3 value. On failure the position is left where the value began.
    Value readObject();

    // ---- writing ------------------------------------------------------------------
    void writeBoolean(bool value);
    // The low 8 / 16 bits of the value.
    void writeByte(int32_t value);
    void writeShort(int32_t value);
    void writeInt(int32_t value);
    void writeUnsignedInt(uint32_t value);
    // Rounded to single precision.
    void writeFloat(double value);
    void writeDouble(double value);
    // A 16-bit byte count, then the UTF-8 bytes; text longer than 65535 bytes
    // throws rt::RangeError.
    void writeUTF(std::string_view text);
    void writeUTFBytes(std::string_view text);
    // For "iso-8859-1" characters beyond U+00FF are written as '?'; other
    // charsets write UTF-8 (see readMultiByte).
    void writeMultiByte(std::string_view text, std::string_view charSet);
    // Bytes of `source` from `offset`, `length` of them (0: all from offset to
    // the end). An offset or length beyond the source is clamped to its end.
    void writeBytes(const ByteArray& source, uint32_t offset = 0, uint32_t length = 0);
    void writeBytes(const uint8_t* bytes, size_t count);
    // One AMF 3 value (with its own reference tables, unless called from a
    // writeExternal, which continues the enclosing value's tables).
    void writeObject(const Value& value);

    // ---- compression (the whole buffer, whatever the position) ----------------------
    // Compressing leaves the position at the new end; uncompressing rewinds to 0,
    // ready to read the inflated data. Bad or oversized input throws the
    // runtime's IOError (errorID 2058) and leaves the bytes unchanged.
    void compress(CompressionAlgorithm algorithm = CompressionAlgorithm::Zlib);
    void uncompress(CompressionAlgorithm algorithm = CompressionAlgorithm::Zlib);
    void deflate() { compress(CompressionAlgorithm::Deflate); }
    void inflate() { uncompress(CompressionAlgorithm::Deflate); }

    // The same on plain bytes, for layers that hold their own buffers.
    // Compression uses level 9 so that the output is the same on every run.
    static std::vector<uint8_t> compressBytes(const uint8_t* bytes, size_t count,
                                              CompressionAlgorithm algorithm = CompressionAlgorithm::Zlib);
    static std::vector<uint8_t> uncompressBytes(const uint8_t* bytes, size_t count,
                                                CompressionAlgorithm algorithm = CompressionAlgorithm::Zlib,
                                                size_t maxLength = kMaxUncompressedLength);

    // The whole buffer as text, honouring a UTF-8 or UTF-16 byte order mark.
    std::string toString() const override;

    // Text from bytes that should be UTF-8: valid input is kept as it is,
    // malformed sequences become U+FFFD.
    static std::string textFromUtf8(const uint8_t* bytes, size_t count);

private:
    friend class Amf3Reader;
    friend class Amf3Writer;

    // Room for `count` bytes at the position; returns where to write them and
    // moves the position past them.
    uint8_t* prepareWrite(size_t count) {
        size_t end = m_Position + count;
        if (end > m_Bytes.size())
            growTo(end);
        uint8_t* target = m_Bytes.data() + m_Position;
        m_Position = end;
        return target;
    }
    void growTo(size_t length);
    // The bytes to read next (`count` of them), moving the position past them.
    const uint8_t* prepareRead(size_t count);
    template <typename T> T readScalar();
    template <typename T> void writeScalar(T value);

    std::vector<uint8_t> m_Bytes;
    size_t m_Position = 0;
    Endian m_Endian = Endian::BigEndian;
    // Set while an AMF 3 reader or writer hands this buffer to a
    // readExternal/writeExternal, so that nested values share its tables.
    Amf3Reader* m_ActiveReader = nullptr;
    Amf3Writer* m_ActiveWriter = nullptr;
};

} // namespace rt
