/*
 * Computes MD5 digests of text or bytes, either in one call or piece by piece through Stream. Full
 * blocks of 64 bytes go straight into State::block; the remainder goes through md5Finish, which
 * pads it and appends the length, and md5Hex turns the final state into text. The one-shot
 * functions all end in the span overload of hashBinary, which also keeps the binary digest in a
 * static that digest() returns. Stream does not touch that static.
 */
#include "formats/digest/MD5.h"

#include "formats/digest/IntUtil.h"
#include "rt/amf/ByteArray.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace formats::digest {

// Holds the result of the latest one-shot hash only, so it has to be read before the next one.
rt::ByteArrayPtr MD5::s_Digest;

namespace {

// Sine-derived constants and shift amounts of RFC 1321.
constexpr std::array<uint32_t, 64> kSine = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// Four shifts per round, each set used four times over. Step 21 is in round 1 at position 1, so it
// takes entry 5, a shift of 9.
constexpr std::array<int, 16> kShift = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// Chooses bit by bit: y where x has a 1, z where it has a 0.
uint32_t f(uint32_t x, uint32_t y, uint32_t z) {
    return (x & y) | (~x & z);
}
// The same choice with z as the selector: x where z has a 1, y where it has a 0.
uint32_t g(uint32_t x, uint32_t y, uint32_t z) {
    return (x & z) | (y & ~z);
}
uint32_t h(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
uint32_t i(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

// Needs n from 1 to 31, as there is no masking here; the table's shifts run from 4 to 23.
uint32_t rotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// One step: a = b + rol(a + fn(b, c, d) + x + t, s), all modulo 2^32.
template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
uint32_t transform(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
    return rotateLeft(a + Fn(b, c, d) + x + t, s) + b;
}

// Starts with the initial values of RFC 1321. It stays an aggregate so that Stream can restore a
// saved state with a braced list.
struct State {
    uint32_t a = 0x67452301;
    uint32_t b = 0xefcdab89;
    uint32_t c = 0x98badcfe;
    uint32_t d = 0x10325476;

    // Reads exactly 64 bytes, so callers must pass a full block.
    void block(const uint8_t* bytes) {
        uint32_t x[16];
        // Words are assembled byte by byte, lowest first, which gives the same result on any host
        // byte order and needs no alignment. Bytes 61 62 63 80 become 0x80636261.
        for (int k = 0; k < 16; ++k)
            x[k] = uint32_t(bytes[4 * k]) | uint32_t(bytes[4 * k + 1]) << 8 |
                   uint32_t(bytes[4 * k + 2]) << 16 | uint32_t(bytes[4 * k + 3]) << 24;
        uint32_t aa = a, bb = b, cc = c, dd = d;
        for (int step = 0; step < 64; ++step) {
            int round = step / 16;
            int word;
            uint32_t next;
            int s = kShift[round * 4 + step % 4];
            switch (round) {
            case 0:
                word = step;
                next = transform<f>(aa, bb, cc, dd, x[word], s, kSine[step]);
                break;
            case 1:
                // Rounds after the first visit the words in another order, each word once. Here
                // step 16 takes word 1 and step 17 word 6; the next round starts with 5 and 8, and
                // the last with 0 and 7.
                word = (5 * step + 1) % 16;
                next = transform<g>(aa, bb, cc, dd, x[word], s, kSine[step]);
                break;
            case 2:
                word = (3 * step + 5) % 16;
                next = transform<h>(aa, bb, cc, dd, x[word], s, kSine[step]);
                break;
            default:
                word = (7 * step) % 16;
                next = transform<i>(aa, bb, cc, dd, x[word], s, kSine[step]);
                break;
            }
            // The order matters: each variable is copied on before it is overwritten, and next was
            // computed from the old values.
            aa = dd;
            dd = cc;
            cc = bb;
            bb = next;
        }
        // The block's result is added to the state it started from, which chains it to the blocks
        // before it.
        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
};

// The digest's state after the last partial block (under 64 bytes) and the
// padding: 0x80, zeros to 56 bytes modulo 64, then the 64-bit bit length.
State md5Finish(State state, const uint8_t* rest, size_t restLength, uint64_t totalLength) {
    uint8_t tail[128] = {};
    // Empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (restLength > 0)
        std::memcpy(tail, rest, restLength);
    tail[restLength] = 0x80;
    // The marker byte and the length need 9 bytes. A rest of 55 just fills one block; a rest of 56
    // needs a second.
    const size_t tailLength = restLength < 56 ? 64 : 128;
    const uint64_t bitLength = totalLength * 8;
    // The length is written lowest byte first. For "abc" it is 24 bits, so byte 56 of the tail is
    // 0x18 and the seven after it are zero.
    for (int k = 0; k < 8; ++k)
        tail[tailLength - 8 + k] = uint8_t(bitLength >> (8 * k));
    for (size_t offset = 0; offset < tailLength; offset += 64)
        state.block(tail + offset);
    return state;
}

// Relies on toHex's default order, lowest byte first, which is how MD5 text is written.
std::string md5Hex(const State& state) {
    return IntUtil::toHex(int32_t(state.a)) + IntUtil::toHex(int32_t(state.b)) +
           IntUtil::toHex(int32_t(state.c)) + IntUtil::toHex(int32_t(state.d));
}

} // namespace

std::string MD5::hash(std::string_view s) {
    return hashBinary(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

std::string MD5::hashBytes(const rt::ByteArray& s) {
    return hashBinary(s);
}

std::string MD5::hashBinary(const rt::ByteArray& s) {
    return hashBinary(std::span<const uint8_t>(s.data(), s.length()));
}

std::string MD5::hashBinary(std::span<const uint8_t> bytes) {
    State state;
    // Rounds down to full blocks: 150 bytes give 128 here and leave 22 for md5Finish.
    const size_t whole = bytes.size() / 64 * 64;
    for (size_t offset = 0; offset < whole; offset += 64)
        state.block(bytes.data() + offset);
    state = md5Finish(state, bytes.data() + whole, bytes.size() - whole, bytes.size());

    // A new array is made for each hash, so one obtained earlier from digest() keeps its contents.
    auto digestBytes = rt::ByteArray::create();
    for (uint32_t word : {state.a, state.b, state.c, state.d})
        digestBytes->writeUnsignedInt(word);
    // Rewinds after writing so that a reader starts at the first word.
    digestBytes->setPosition(0);
    s_Digest = digestBytes;
    return md5Hex(state);
}

void MD5::Stream::update(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    size_t size = text.size();
    m_Length += size;
    State state{m_State[0], m_State[1], m_State[2], m_State[3]};
    if (m_PendingLength > 0) {
        // Tops up the bytes left from earlier calls before anything else, to keep the input in
        // order. With 60 pending and 10 new bytes, 4 complete the block and 6 are left over.
        const size_t taken = std::min(size, sizeof m_Pending - m_PendingLength);
        std::memcpy(m_Pending + m_PendingLength, bytes, taken);
        m_PendingLength += taken;
        bytes += taken;
        size -= taken;
        if (m_PendingLength == sizeof m_Pending) {
            state.block(m_Pending);
            m_PendingLength = 0;
        }
    }
    for (; size >= 64; bytes += 64, size -= 64)
        state.block(bytes);
    // Overwriting from the start loses nothing: bytes remain at this point only if the buffer was
    // empty or has just been processed.
    if (size > 0) {
        std::memcpy(m_Pending, bytes, size);
        m_PendingLength = size;
    }
    m_State[0] = state.a;
    m_State[1] = state.b;
    m_State[2] = state.c;
    m_State[3] = state.d;
}

// Pads a copy of the state, so the text so far can be read at any time and update can still
// continue afterwards.
std::string MD5::Stream::hex() const {
    const State state{m_State[0], m_State[1], m_State[2], m_State[3]};
    return md5Hex(md5Finish(state, m_Pending, m_PendingLength, m_Length));
}

rt::ByteArrayPtr MD5::digest() {
    return s_Digest;
}

} // namespace formats::digest
