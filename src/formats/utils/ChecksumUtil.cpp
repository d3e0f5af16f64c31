#include "formats/utils/ChecksumUtil.h"

#include "rt/amf/ByteArray.h"

#include <zlib.h>

namespace formats::utils {

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;

// Applies the range rules shared by both checksums.
std::span<const uint8_t> clampRange(const rt::ByteArray& data, uint32_t start, uint32_t len) {
    uint32_t length = data.length();
    if (start >= length)
        start = length;
    if (len == 0)
        len = length - start;
    if (uint64_t(start) + len > length)
        len = length - start;
    return std::span<const uint8_t>(data.data() + start, len);
}

} // namespace

uint32_t ChecksumUtil::CRC32(const rt::ByteArray& data, uint32_t start, uint32_t len) {
    return CRC32(clampRange(data, start, len));
}

uint32_t ChecksumUtil::Adler32(const rt::ByteArray& data, uint32_t start, uint32_t len) {
    return Adler32(clampRange(data, start, len));
}

// zlib computes the same standard checksums several bytes at a time, about
// twice as fast as a table-per-byte loop; entries are checked on every read,
// so this is on the path of every archive load.
uint32_t ChecksumUtil::updateCRC32(uint32_t crc, std::span<const uint8_t> bytes) {
    // zlib reads a null buffer as a request for the start value.
    if (bytes.empty())
        return crc;
    return static_cast<uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
}

uint32_t ChecksumUtil::updateAdler32(uint32_t adler, std::span<const uint8_t> bytes) {
    if (bytes.empty())
        return adler;
    return static_cast<uint32_t>(adler32_z(adler, bytes.data(), bytes.size()));
}

const std::array<uint32_t, 256>& ChecksumUtil::crcTable() {
    static const std::array<uint32_t, 256> table = makeCRCTable();
    return table;
}

std::array<uint32_t, 256> ChecksumUtil::makeCRCTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

} // namespace formats::utils
