#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace formats::digest {

// The MD5 message digest of RFC 1321, as 32 lower-case hexadecimal characters.
// Any input length is supported (the bit length is kept in 64 bits).
class MD5 {
public:
    MD5() = delete;

    // Over the UTF-8 bytes of the text.
    static std::string hash(std::string_view s);
    // Over every byte of the array, whatever its position (which is not moved).
    static std::string hashBytes(const rt::ByteArray& s);
    static std::string hashBinary(const rt::ByteArray& s);
    static std::string hashBinary(std::span<const uint8_t> bytes);

    // The state words A, B, C, D of the most recent hash, each written most
    // significant byte first (so each group of four is the reverse of the
    // standard digest's bytes); position 0. Null before the first hash.
    static rt::ByteArrayPtr digest();

private:
    static rt::ByteArrayPtr s_Digest;
};

} // namespace formats::digest
