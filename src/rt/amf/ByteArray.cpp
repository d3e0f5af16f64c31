/*
 * Stores a growable run of bytes with one shared position and turns it into numbers, text, AMF 3
 * values and zlib data and back. Typed reads pass through prepareRead, which checks the bounds
 * before it moves the position, and writes pass through prepareWrite, which grows the buffer
 * through growTo. Numbers are swapped as unsigned integers when the buffer's byte order differs
 * from the host's. Text is decoded leniently by textFromUtf8, while compression works on the whole
 * buffer and replaces it only once the result is complete. Nested AMF 3 values reuse the active
 * reader or writer instead of starting their own.
 */
#include "rt/amf/ByteArray.h"

#include "rt/amf/Amf3Reader.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/lang/Error.h"
#include "rt/lang/Utf16.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

namespace rt {

namespace {

// ---- helpers ----------------------------------------------------------------

constexpr bool kHostIsLittleEndian = std::endian::native == std::endian::little;

// Works on the bits as an unsigned integer of the same size, so 0x1234 becomes 0x3412. Sizes other
// than 1, 2 and 4 take the 64-bit branch.
template <typename T> T byteSwap(T value) {
    if constexpr (sizeof(T) == 1)
        return value;
    else if constexpr (sizeof(T) == 2)
        return static_cast<T>(__builtin_bswap16(static_cast<uint16_t>(value)));
    else if constexpr (sizeof(T) == 4)
        return static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(value)));
    else
        return static_cast<T>(__builtin_bswap64(static_cast<uint64_t>(value)));
}

bool needsSwap(Endian endian) {
    // Swap only when buffer and host disagree: a little-endian buffer on a little-endian host
    // gives true != true, so no swap, and a big-endian one there gives false != true, so it swaps.
    return (endian == Endian::LittleEndian) != kHostIsLittleEndian;
}

[[noreturn]] void throwEndOfFile() {
    throw EOFError("Error #2030: End of file was encountered.");
}

// Truncated, corrupt and oversized streams all end here, so callers see the same error 2058 for
// each of them.
[[noreturn]] void throwDecompressionError() {
    throw Error("Error #2058: There was an error decompressing the data.", 2058, "IOError");
}

// Double to single precision without the undefined behaviour of a cast of an
// out-of-range value: beyond the largest float the result rounds to it or to
// infinity exactly as IEEE round-to-nearest does.
float toSinglePrecision(double value) {
    // Infinities and NaN skip this branch, since the plain cast below handles them.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        // Half a unit in the last place of FLT_MAX is 2^103; a tie goes to
        // infinity because FLT_MAX's last mantissa bit is odd.
        bool roundsToInfinity = std::fabs(value) >= static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
        // For example 3.5e38 lies past the tie point of about 3.40282357e38 and becomes infinity,
        // while FLT_MAX + 2^102 lies below it and becomes FLT_MAX.
        float magnitude = roundsToInfinity ? std::numeric_limits<float>::infinity() : FLT_MAX;
        return value < 0 ? -magnitude : magnitude;
    }
    return static_cast<float>(value);
}

bool isLatin1(std::string_view charSet) {
    auto equalsIgnoringCase = [&](std::string_view name) {
        return charSet.size() == name.size() &&
               std::equal(charSet.begin(), charSet.end(), name.begin(), [](char a, char b) {
                   // Only the caller's side is folded to lower case, so the names compared against
                   // must be written in lower case.
                   return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
               });
    };
    return equalsIgnoringCase("iso-8859-1") || equalsIgnoringCase("latin1");
}

// Strict UTF-8 check (no overlong forms, surrogates or values past U+10FFFF),
// eight ASCII bytes at a time where it can.
bool isValidUtf8(const uint8_t* bytes, size_t count) {
    size_t i = 0;
    while (i < count) {
        if (i + 8 <= count) {
            // Copied with memcpy because the address need not be aligned for a 64-bit load. The
            // mask tests the top bit of each byte, so the host's byte order does not matter.
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        uint8_t lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        // Leads 0xC0 and 0xC1 could only start overlong forms, so they fall through to the
        // rejection below, as do stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            // The second byte's range carries the strictness: E0 80 80 fails because 0x80 < 0xA0
            // (overlong), ED A0 80 because 0xA0 > 0x9F (a surrogate), and F4 90 because 0x90 >
            // 0x8F (past U+10FFFF).
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The sequence needs extra + 1 bytes. E2 82 at the very end leaves 2 with extra = 2, so it
        // is rejected before the missing third byte is read.
        if (count - i <= extra)
            return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        // Starts at 2 because the second byte has already passed its narrower range.
        for (size_t k = 2; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

// Text of `count` bytes that end at the first zero byte, as the runtime's
// text reads do.
size_t lengthBeforeZero(const uint8_t* bytes, size_t count) {
    // An empty array has no storage: memchr must not see its null pointer.
    if (count == 0)
        return 0;
    const void* zero = std::memchr(bytes, 0, count);
    return zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes) : count;
}

std::vector<uint8_t> runDeflate(const uint8_t* bytes, size_t count, CompressionAlgorithm algorithm) {
    if (count > UINT_MAX)
        throw RangeError("ByteArray: cannot compress " + std::to_string(count) + " bytes at once");
    z_stream stream{};
    // A negative window size tells zlib to use raw deflate data, without the zlib header and
    // trailer.
    int windowBits = algorithm == CompressionAlgorithm::Zlib ? MAX_WBITS : -MAX_WBITS;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error("ByteArray: zlib could not start compressing");
    // deflateBound gives the largest size the result can have, which is what lets a single call
    // with Z_FINISH complete the stream.
    std::vector<uint8_t> output(deflateBound(&stream, static_cast<uLong>(count)));
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(count);
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    int result = ::deflate(&stream, Z_FINISH);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked after deflateEnd so that zlib's state is released on this failure too.
    if (result != Z_STREAM_END)
        throw Error("ByteArray: zlib could not compress " + std::to_string(count) + " bytes");
    return output;
}

std::vector<uint8_t> runInflate(const uint8_t* bytes, size_t count, CompressionAlgorithm algorithm,
                                size_t maxLength) {
    if (count > UINT_MAX)
        throwDecompressionError();
    z_stream stream{};
    int windowBits = algorithm == CompressionAlgorithm::Zlib ? MAX_WBITS : -MAX_WBITS;
    if (inflateInit2(&stream, windowBits) != Z_OK)
        throw Error("ByteArray: zlib could not start decompressing");
    // Releases zlib's state on every way out after a successful inflateInit2, including the throws
    // inside the loop.
    struct End {
        z_stream& stream;
        ~End() { inflateEnd(&stream); }
    } end{stream};

    // The output grows in pieces joined at the end, never by doubling one
    // buffer: a stream that passes the limit fails having held no more than
    // the limit, and a good one at most twice its size.
    const size_t pieceSize = std::clamp<size_t>(count * 4, 1024, size_t(4) << 20);
    // Every piece but the last is completely full, and lastUsed counts the bytes used in the last.
    // A 100-byte input gets pieces of 1024 bytes, a 10000-byte one pieces of 40000, and inputs of
    // 1 MiB or more pieces of 4 MiB, unless the limit leaves less room.
    std::vector<std::vector<uint8_t>> pieces;
    size_t lastUsed = 0;
    size_t total = 0;
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(count);
    for (;;) {
        // A new piece is added only when the last one is full, and it is cut to what the limit
        // still allows, so total can reach maxLength but not pass it.
        if (pieces.empty() || lastUsed == pieces.back().size()) {
            if (total >= maxLength)
                throwDecompressionError();
            pieces.emplace_back(std::min(pieceSize, maxLength - total));
            lastUsed = 0;
        }
        std::vector<uint8_t>& piece = pieces.back();
        const size_t room = piece.size() - lastUsed;
        stream.next_out = piece.data() + lastUsed;
        stream.avail_out = static_cast<uInt>(std::min<size_t>(room, UINT_MAX));
        const uInt offered = stream.avail_out;
        int result = ::inflate(&stream, Z_NO_FLUSH);
        const size_t produced = offered - stream.avail_out;
        lastUsed += produced;
        total += produced;
        // The end marker alone decides success. Input bytes that follow it are ignored.
        if (result == Z_STREAM_END)
            break;
        bool outputFull = stream.avail_out == 0;
        // Z_BUF_ERROR only means no progress was possible, so it is tolerated while input or a
        // full output explains it. With output room left and no input, the stream was cut short;
        // without this test the loop would never end on such data.
        if ((result != Z_OK && result != Z_BUF_ERROR) || (!outputFull && stream.avail_in == 0))
            throwDecompressionError();
    }
    pieces.back().resize(lastUsed);
    if (pieces.size() == 1)
        return std::move(pieces.front());
    std::vector<uint8_t> output;
    output.reserve(total);
    for (std::vector<uint8_t>& piece : pieces) {
        output.insert(output.end(), piece.begin(), piece.end());
        // Swapping with an empty vector frees each piece as soon as it has been copied.
        std::vector<uint8_t>().swap(piece);
    }
    return output;
}

} // namespace

// ---- state --------------------------------------------------------------------

ByteArray::ByteArray(const ByteArray& other)
    : Object(other), m_Bytes(other.m_Bytes), m_Position(other.m_Position), m_Endian(other.m_Endian) {}

// The active reader and writer are left as they are: they belong to an AMF 3 operation in progress
// on one particular buffer, not to its contents.
ByteArray& ByteArray::operator=(const ByteArray& other) {
    if (this == &other)
        return *this;
    Object::operator=(other);
    m_Bytes = other.m_Bytes;
    m_Position = other.m_Position;
    m_Endian = other.m_Endian;
    return *this;
}

ByteArray::~ByteArray() = default;

// The match is exact, including case. An unknown name leaves the current byte order in place.
void ByteArray::setEndianName(std::string_view name) {
    if (name == kBigEndian)
        m_Endian = Endian::BigEndian;
    else if (name == kLittleEndian)
        m_Endian = Endian::LittleEndian;
    else
        throw ArgumentError("Error #2008: Parameter endian must be one of the accepted values.", 2008);
}

void ByteArray::setLength(uint32_t length) {
    m_Bytes.resize(length);
    if (m_Position > length)
        m_Position = length;
}

void ByteArray::clear() {
    // Swapping with a temporary releases the storage, whereas vector::clear would keep the
    // capacity.
    std::vector<uint8_t>().swap(m_Bytes);
    m_Position = 0;
}

uint8_t ByteArray::at(uint32_t index) const {
    if (index >= m_Bytes.size())
        throw RangeError("ByteArray: index " + std::to_string(index) + " is past the end (" +
                             std::to_string(m_Bytes.size()) + ")",
                         2006);
    return m_Bytes[index];
}

// Index 0xFFFFFFFF is widened before 1 is added, so growTo receives 4294967296 and throws instead
// of seeing a length that wrapped to 0. The position does not take part.
void ByteArray::setAt(uint32_t index, int32_t value) {
    if (index >= m_Bytes.size())
        growTo(size_t(index) + 1);
    m_Bytes[index] = static_cast<uint8_t>(value);
}

// This is a plain resize and would truncate if given a smaller length, so callers compare with the
// current size first. The limit is tested before the buffer is touched.
void ByteArray::growTo(size_t length) {
    if (length > kMaxLength)
        throw RangeError("ByteArray: length " + std::to_string(length) + " exceeds 4 GiB", 2006);
    m_Bytes.resize(length);
}

// A failed read leaves the position unmoved. The returned pointer is good only until the buffer's
// storage changes, so callers use it before any write.
const uint8_t* ByteArray::prepareRead(size_t count) {
    // The first test must come first: with the position past the end, the unsigned subtraction
    // would wrap to a huge number and let the read through.
    if (m_Position > m_Bytes.size() || m_Bytes.size() - m_Position < count)
        throwEndOfFile();
    const uint8_t* source = m_Bytes.data() + m_Position;
    m_Position += count;
    return source;
}

// T is an unsigned integer; signed and floating-point readers convert the result afterwards. Bytes
// 12 34 read as 0x1234 in big-endian order and as 0x3412 in little-endian order, on any host.
template <typename T> T ByteArray::readScalar() {
    T value;
    std::memcpy(&value, prepareRead(sizeof(T)), sizeof(T));
    return needsSwap(m_Endian) ? byteSwap(value) : value;
}

template <typename T> void ByteArray::writeScalar(T value) {
    if (needsSwap(m_Endian))
        value = byteSwap(value);
    std::memcpy(prepareWrite(sizeof(T)), &value, sizeof(T));
}

// ---- reading --------------------------------------------------------------------

bool ByteArray::readBoolean() {
    return *prepareRead(1) != 0;
}

int32_t ByteArray::readByte() {
    // The step through int8_t extends the sign, so 0xFF reads as -1 here and as 255 in
    // readUnsignedByte.
    return static_cast<int8_t>(*prepareRead(1));
}

uint32_t ByteArray::readUnsignedByte() {
    return *prepareRead(1);
}

int32_t ByteArray::readShort() {
    return static_cast<int16_t>(readScalar<uint16_t>());
}

uint32_t ByteArray::readUnsignedShort() {
    return readScalar<uint16_t>();
}

int32_t ByteArray::readInt() {
    return static_cast<int32_t>(readScalar<uint32_t>());
}

uint32_t ByteArray::readUnsignedInt() {
    return readScalar<uint32_t>();
}

double ByteArray::readFloat() {
    // The swap happens on the integer, before the bits are seen as a float, so no half-converted
    // value passes through a floating-point type.
    return std::bit_cast<float>(readScalar<uint32_t>());
}

double ByteArray::readDouble() {
    return std::bit_cast<double>(readScalar<uint64_t>());
}

// The count follows the buffer's byte order, so writer and reader must agree on it.
std::string ByteArray::readUTF() {
    uint32_t length = readUnsignedShort();
    return readUTFBytes(length);
}

std::string ByteArray::readUTFBytes(uint32_t length) {
    // The full length is consumed before the text is trimmed. With length 8 and bytes EF BB BF 48
    // 69 00 41 42, the result is "Hi" and the position moves by 8.
    const uint8_t* bytes = prepareRead(length);
    size_t count = length;
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        bytes += 3;
        count -= 3;
    }
    return textFromUtf8(bytes, lengthBeforeZero(bytes, count));
}

std::string ByteArray::readMultiByte(uint32_t length, std::string_view charSet) {
    if (!isLatin1(charSet))
        return readUTFBytes(length);
    const uint8_t* bytes = prepareRead(length);
    size_t count = lengthBeforeZero(bytes, length);
    std::string text;
    text.reserve(count);
    // A Latin-1 byte is its own code point, so 0xE9 becomes the two UTF-8 bytes C3 A9.
    for (size_t i = 0; i < count; ++i)
        appendUtf8(text, bytes[i]);
    return text;
}

// All checks come before the target is touched, so a failed call changes neither buffer nor the
// position.
void ByteArray::readBytes(ByteArray& target, uint32_t offset, uint32_t length) {
    uint32_t available = bytesAvailable();
    if (length == 0)
        length = available;
    else if (length > available)
        throwEndOfFile();
    // Widened to size_t so that the sum of two 32-bit values cannot wrap past the check.
    if (size_t(offset) + length > kMaxLength)
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    if (length == 0)
        return;
    // Reading into ourselves may move the storage; copy the source first.
    std::vector<uint8_t> copy;
    const uint8_t* source = m_Bytes.data() + m_Position;
    if (&target == this) {
        copy.assign(source, source + length);
        source = copy.data();
    }
    // Grown only when too short: copying 2 bytes to offset 0 of a 10-byte target keeps its other
    // 8.
    if (target.m_Bytes.size() < size_t(offset) + length)
        target.growTo(size_t(offset) + length);
    std::memmove(target.m_Bytes.data() + offset, source, length);
    m_Position += length;
}

// Inside a readExternal the active reader must go on, because a separate one would not share the
// enclosing value's reference tables.
Value ByteArray::readObject() {
    if (m_ActiveReader)
        return m_ActiveReader->readValue();
    Amf3Reader reader(*this);
    return reader.readValue();
}

// ---- writing --------------------------------------------------------------------

void ByteArray::writeBoolean(bool value) {
    *prepareWrite(1) = value ? 1 : 0;
}

void ByteArray::writeByte(int32_t value) {
    *prepareWrite(1) = static_cast<uint8_t>(value);
}

void ByteArray::writeShort(int32_t value) {
    // Signed and unsigned values share this path, since only the low 16 bits are kept: -2 is
    // stored as 0xFFFE and 70000 as 4464.
    writeScalar(static_cast<uint16_t>(value));
}

void ByteArray::writeInt(int32_t value) {
    writeScalar(static_cast<uint32_t>(value));
}

void ByteArray::writeUnsignedInt(uint32_t value) {
    writeScalar(value);
}

void ByteArray::writeFloat(double value) {
    writeScalar(std::bit_cast<uint32_t>(toSinglePrecision(value)));
}

void ByteArray::writeDouble(double value) {
    writeScalar(std::bit_cast<uint64_t>(value));
}

void ByteArray::writeUTF(std::string_view text) {
    // Checked before anything is written. A size of 65536 would otherwise be stored as a count of
    // 0.
    if (text.size() > 0xFFFF)
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    writeShort(static_cast<int32_t>(text.size()));
    writeUTFBytes(text);
}

// Writes neither a count nor a terminator, so the reader must know the length by other means.
void ByteArray::writeUTFBytes(std::string_view text) {
    writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void ByteArray::writeMultiByte(std::string_view text, std::string_view charSet) {
    if (!isLatin1(charSet)) {
        writeUTFBytes(text);
        return;
    }
    std::vector<uint8_t> encoded;
    encoded.reserve(text.size());
    // nextCodePoint advances position itself, which is why the loop has no step. The bytes C3 A9
    // become the single byte E9, and a euro sign becomes '?'.
    for (size_t position = 0; position < text.size();) {
        char32_t codePoint = nextCodePoint(text, position);
        encoded.push_back(codePoint <= 0xFF ? static_cast<uint8_t>(codePoint) : '?');
    }
    writeBytes(encoded.data(), encoded.size());
}

void ByteArray::writeBytes(const ByteArray& source, uint32_t offset, uint32_t length) {
    size_t sourceLength = source.m_Bytes.size();
    size_t start = std::min<size_t>(offset, sourceLength);
    // With a 5-byte source, offset 2 and length 10 copy 3 bytes, and offset 8 is clamped to 5 and
    // copies none.
    size_t count = length == 0 ? sourceLength - start : std::min<size_t>(length, sourceLength - start);
    // Growing the buffer may move its storage and leave a pointer into it dangling, so its own
    // bytes are copied out first.
    if (&source == this) {
        std::vector<uint8_t> copy(m_Bytes.begin() + static_cast<ptrdiff_t>(start),
                                  m_Bytes.begin() + static_cast<ptrdiff_t>(start + count));
        writeBytes(copy.data(), copy.size());
        return;
    }
    writeBytes(source.m_Bytes.data() + start, count);
}

void ByteArray::writeBytes(const uint8_t* bytes, size_t count) {
    // Returning early also means that an empty write does not fill the gap when the position lies
    // past the end.
    if (count == 0)
        return;
    std::memcpy(prepareWrite(count), bytes, count);
}

// Mirrors readObject: a nested value goes through the active writer to stay within the enclosing
// value's tables.
void ByteArray::writeObject(const Value& value) {
    if (m_ActiveWriter) {
        m_ActiveWriter->writeValue(value);
        return;
    }
    Amf3Writer writer(*this);
    writer.writeValue(value);
}

// ---- compression ------------------------------------------------------------------

std::vector<uint8_t> ByteArray::compressBytes(const uint8_t* bytes, size_t count,
                                              CompressionAlgorithm algorithm) {
    return runDeflate(bytes, count, algorithm);
}

std::vector<uint8_t> ByteArray::uncompressBytes(const uint8_t* bytes, size_t count,
                                                CompressionAlgorithm algorithm, size_t maxLength) {
    return runInflate(bytes, count, algorithm, maxLength);
}

void ByteArray::compress(CompressionAlgorithm algorithm) {
    // The assignment happens only after compressBytes returns, so an exception leaves both bytes
    // and position as they were.
    m_Bytes = compressBytes(m_Bytes.data(), m_Bytes.size(), algorithm);
    m_Position = m_Bytes.size();
}

void ByteArray::uncompress(CompressionAlgorithm algorithm) {
    // Nothing to inflate stays nothing (rather than an error), so that an
    // empty buffer survives a compress/uncompress round trip either way.
    if (!m_Bytes.empty())
        m_Bytes = uncompressBytes(m_Bytes.data(), m_Bytes.size(), algorithm);
    m_Position = 0;
}

// ---- text ---------------------------------------------------------------------------

std::string ByteArray::toString() const {
    const uint8_t* bytes = m_Bytes.data();
    size_t count = m_Bytes.size();
    // Unlike readUTFBytes, this covers the whole buffer whatever the position, and zero bytes do
    // not end the text.
    if (count >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
        bool isBigEndian = bytes[0] == 0xFE;
        std::u16string units;
        units.reserve((count - 2) / 2);
        // Starts after the mark and takes whole pairs, so an odd last byte is dropped. After FF
        // FE, the bytes 48 00 give the unit 0x0048.
        for (size_t i = 2; i + 1 < count; i += 2) {
            units.push_back(isBigEndian ? static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1])
                                        : static_cast<char16_t>(bytes[i + 1] << 8 | bytes[i]));
        }
        return fromUtf16(units);
    }
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        bytes += 3;
        count -= 3;
    }
    return textFromUtf8(bytes, count);
}

std::string ByteArray::textFromUtf8(const uint8_t* bytes, size_t count) {
    std::string_view raw(reinterpret_cast<const char*>(bytes), count);
    if (isValidUtf8(bytes, count))
        return std::string(raw);
    std::string text;
    // Only a first guess: U+FFFD takes three bytes in UTF-8, so text with many malformed bytes can
    // outgrow it and the string then reallocates.
    text.reserve(count + 8);
    for (size_t position = 0; position < raw.size();)
        appendUtf8(text, nextCodePoint(raw, position));
    return text;
}

} // namespace rt
