#include "support/DeflateBomb.h"

#include <initializer_list>

namespace vex::test {

namespace {

class DeflateBombBits {
public:
    // A header field: least significant bit first.
    void field(uint32_t value, int count) {
        for (int bit = 0; bit < count; ++bit)
            put((value >> bit) & 1);
    }
    // A Huffman code: most significant bit first.
    void code(uint32_t value, int count) {
        for (int bit = count - 1; bit >= 0; --bit)
            put((value >> bit) & 1);
    }
    void zeros(uint64_t count) {
        for (; count > 0 && m_Used != 0; --count)
            put(0);
        m_Bytes.insert(m_Bytes.end(), count / 8, 0);
        for (uint64_t bit = 0; bit < count % 8; ++bit)
            put(0);
    }
    std::vector<uint8_t> finish() {
        if (m_Used != 0)
            m_Bytes.push_back(m_Pending);
        return std::move(m_Bytes);
    }

private:
    void put(uint32_t bit) {
        m_Pending = static_cast<uint8_t>(m_Pending | (bit << m_Used));
        if (++m_Used == 8) {
            m_Bytes.push_back(m_Pending);
            m_Pending = 0;
            m_Used = 0;
        }
    }

    std::vector<uint8_t> m_Bytes;
    uint8_t m_Pending = 0;
    int m_Used = 0;
};

} // namespace

std::vector<uint8_t> deflateBomb(uint64_t inflatedBytes) {
    const uint64_t copies = inflatedBytes > 1 ? (inflatedBytes - 1) / 258 : 0;
    DeflateBombBits bits;
    // Last block, dynamic Huffman codes: 286 literal/length codes, 1 distance
    // code, 18 code-length codes.
    bits.field(1, 1);
    bits.field(2, 2);
    bits.field(286 - 257, 5);
    bits.field(0, 5);
    bits.field(18 - 4, 4);
    // Code-length code lengths in their fixed order: symbol 18 (a run of
    // zeros) gets 1 bit, lengths 1 and 2 get 2 bits each.
    for (uint32_t symbol : {16u, 17u, 18u, 0u, 8u, 7u, 9u, 6u, 10u, 5u, 11u, 4u, 12u, 3u, 13u, 2u, 14u, 1u})
        bits.field(symbol == 18 ? 1 : symbol == 1 || symbol == 2 ? 2 : 0, 3);
    const auto length1 = [&bits] { bits.code(2, 2); };
    const auto length2 = [&bits] { bits.code(3, 2); };
    const auto zeroRun = [&bits](uint32_t run) {
        bits.code(0, 1);
        bits.field(run - 11, 7);
    };
    // Literal 0: 2 bits; literals 1-255: none; end of block: 2 bits;
    // lengths 257-284: none; length 258 (symbol 285): 1 bit. Distance 1: 1 bit.
    length2();
    zeroRun(138);
    zeroRun(117);
    length2();
    zeroRun(28);
    length1();
    length1();
    // One zero byte, then copies of 258 bytes from 1 back: code "0", distance "0".
    bits.code(2, 2);
    bits.zeros(copies * 2);
    bits.code(3, 2);
    return bits.finish();
}

} // namespace vex::test
