#pragma once

#include <cstdint>
#include <string>

namespace formats::digest {

// 32-bit rotations and hexadecimal text, as the MD5 digest uses them.
class IntUtil {
public:
    IntUtil() = delete;

    // Rotations by n bits, n taken modulo 32.
    static int32_t rol(int32_t x, int32_t n);
    static uint32_t ror(int32_t x, int32_t n);

    // Always 8 lower-case digits: the bytes of n from the least significant
    // up (each high nibble first), or with bigEndian the ordinary zero-padded
    // hexadecimal form.
    static std::string toHex(int32_t n, bool bigEndian = false);

    static constexpr const char* hexChars = "0123456789abcdef";
};

} // namespace formats::digest
