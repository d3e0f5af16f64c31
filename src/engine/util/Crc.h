#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <string_view>

namespace engine {

// The program's own 32-bit checksum: the table of the standard reflected
// CRC-32, but started from a start value of our own (the setting
// "checksumStart") and without the final inversion. The server recomputes it
// over transaction requests, and save records are keyed by it, so the values
// must match bit for bit.
class Crc {
public:
    Crc() = delete;

    // The running value crc, oldCrc and crcFromByteArray start from.
    static uint32_t startValue();

    // Over the UTF-16 code units of the text (only their low eight bits count).
    static uint32_t crc(std::string_view data);
    // The legacy form with the sign-propagating step; still sent beside the
    // plain checksum for older save data.
    static uint32_t oldCrc(std::string_view data);
    // `max` bytes from the start of the array (all of them when negative);
    // bytes past its end count as zero. The position is not used.
    static uint32_t crcFromByteArray(const rt::ByteArray* data, int32_t max = -1);

    // Chaining: the result of one call is the `crc` argument of the next.
    // Folds the four bytes of the value, most significant first, with the
    // sign-propagating step.
    static uint32_t crcAddData(uint32_t crc, uint32_t moreData);
    static uint32_t crcAddDataString(uint32_t crc, std::string_view data);
    static uint32_t crcAddDataByteArray(uint32_t crc, const rt::ByteArray* data, int32_t max = -1);
    // The same over raw bytes, for callers that hold no byte array.
    static uint32_t crcAddBytes(uint32_t crc, const uint8_t* bytes, size_t count);
    // oldCrc's chaining form: oldCrc(a + b) is oldCrcAddDataString(oldCrc(a), b).
    static uint32_t oldCrcAddDataString(uint32_t crc, std::string_view data);
};

} // namespace engine
