/*
 * Rotates 32-bit words and prints them as hexadecimal, working on unsigned copies so that right
 * shifts bring in zeros, not sign bits.
 */
#include "formats/digest/IntUtil.h"

namespace formats::digest {

int32_t IntUtil::rol(int32_t x, int32_t n) {
    auto bits = static_cast<uint32_t>(x);
    // The mask also handles negative counts: -1 becomes 31, so rotating left by -1 equals rotating
    // right by 1.
    unsigned shift = static_cast<uint32_t>(n) & 31;
    // Without this exit the other shift would be by 32, which is undefined for a 32-bit value.
    if (shift == 0)
        return x;
    return static_cast<int32_t>((bits << shift) | (bits >> (32 - shift)));
}

uint32_t IntUtil::ror(int32_t x, int32_t n) {
    auto bits = static_cast<uint32_t>(x);
    unsigned shift = static_cast<uint32_t>(n) & 31;
    if (shift == 0)
        return bits;
    return (bits << (32 - shift)) | (bits >> shift);
}

std::string IntUtil::toHex(int32_t n, bool bigEndian) {
    auto bits = static_cast<uint32_t>(n);
    std::string text;
    text.reserve(8);
    for (int i = 0; i < 4; ++i) {
        // 0x12345678 gives "78563412" by default and "12345678" with bigEndian.
        int byteIndex = bigEndian ? 3 - i : i;
        uint32_t byte = (bits >> (byteIndex * 8)) & 0xFF;
        text += hexChars[byte >> 4];
        text += hexChars[byte & 0xF];
    }
    return text;
}

} // namespace formats::digest
