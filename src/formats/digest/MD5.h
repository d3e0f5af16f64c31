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

    // A digest over text that arrives in pieces: the same as hash() of all
    // the pieces joined, without holding them.
    class Stream {
    public:
        void update(std::string_view text);
        // The digest so far; more may be added afterwards.
        std::string hex() const;

    private:
        uint32_t m_State[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
        uint8_t m_Pending[64] = {};
        size_t m_PendingLength = 0;
        uint64_t m_Length = 0;
    };

private:
    static rt::ByteArrayPtr s_Digest;
};

} // namespace formats::digest
