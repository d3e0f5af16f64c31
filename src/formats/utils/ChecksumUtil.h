#pragma once

#include "rt/Forward.h"

#include <array>
#include <cstdint>
#include <span>

namespace formats::utils {

// The two checksums of the ZIP and zlib formats: CRC-32 (ISO 3309 / ITU-T V.42,
// reflected polynomial 0xEDB88320, as ZIP, gzip and PNG use it) and Adler-32
// (RFC 1950). Not the server protocol's checksum, which has other parameters.
class ChecksumUtil {
public:
    ChecksumUtil() = delete;

    // Over `len` bytes of `data` from `start`: a start past the end is the
    // end, a len of 0 means "to the end", and a range past the end is cut.
    // The read position of `data` is left alone.
    static uint32_t CRC32(const rt::ByteArray& data, uint32_t start = 0, uint32_t len = 0);
    static uint32_t Adler32(const rt::ByteArray& data, uint32_t start = 0, uint32_t len = 0);

    static uint32_t CRC32(std::span<const uint8_t> bytes) { return updateCRC32(0, bytes); }
    static uint32_t Adler32(std::span<const uint8_t> bytes) { return updateAdler32(1, bytes); }

    // Running forms: feed the previous result (0 and 1 to start) and the next bytes.
    static uint32_t updateCRC32(uint32_t crc, std::span<const uint8_t> bytes);
    static uint32_t updateAdler32(uint32_t adler, std::span<const uint8_t> bytes);

    // The standard 256-entry table of the reflected CRC-32.
    static const std::array<uint32_t, 256>& crcTable();

private:
    static std::array<uint32_t, 256> makeCRCTable();
};

} // namespace formats::utils
