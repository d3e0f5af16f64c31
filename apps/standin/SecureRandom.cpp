/*
 * Draws kernel random bytes into a buffer and spells them out as hexadecimal text; a failed draw
 * throws, so no partly filled token is ever returned.
 */
#include "standin/SecureRandom.h"

#include "rt/io/SecureRandom.h"

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace standin {

std::string SecureRandom::hexToken(size_t byteCount) {
    std::vector<uint8_t> bytes(byteCount);
    if (!rt::fillSecureRandom(bytes.data(), bytes.size()))
        throw std::runtime_error("SecureRandom: getrandom failed with errno " + std::to_string(errno));
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(byteCount * 2);
    for (const uint8_t byte : bytes) {
        // High four bits first, keeping leading zeros: byte 0x0F becomes "0f".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

} // namespace standin
