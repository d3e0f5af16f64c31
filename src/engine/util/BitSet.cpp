/*
 * Packs flags into 32-bit words and hands out the lowest clear one as an identifier. Indexed reads
 * and writes go through wordOf, which checks the range before a word is touched.
 */
#include "engine/util/BitSet.h"

#include "rt/lang/Error.h"

#include <algorithm>
#include <bit>
#include <string>

namespace engine {

BitSet::BitSet(int32_t maxIndex) {
    init(maxIndex);
}

void BitSet::init(int32_t maxIndex) {
    m_MaxIndex = maxIndex;
    // Shifting by 5 divides by 32: a maxIndex of 100 gives 3 words, so the valid indexes are 0 to
    // 95.
    m_WordLength = std::max(maxIndex >> 5, 1);
    m_Data.assign(static_cast<size_t>(m_WordLength), 0u);
}

size_t BitSet::wordOf(int32_t index) const {
    if (index < 0 || index >= capacity())
        throw rt::RangeError("BitSet: index " + std::to_string(index) + " is outside 0.." +
                                 std::to_string(capacity() - 1),
                             1125);
    return static_cast<size_t>(index >> 5);
}

bool BitSet::getIndex(int32_t index) const {
    return (m_Data[wordOf(index)] >> (index & 31)) & 1u;
}

void BitSet::setIndex(int32_t index, bool val) {
    uint32_t& word = m_Data[wordOf(index)];
    const uint32_t mask = 1u << (index & 31);
    word = val ? (word | mask) : (word & ~mask);
}

void BitSet::reset() {
    std::fill(m_Data.begin(), m_Data.end(), 0u);
}

int32_t BitSet::allocate() {
    for (int32_t i = 0; i < m_WordLength; ++i) {
        uint32_t& word = m_Data[static_cast<size_t>(i)];
        // A full word must be skipped: countr_one would return 32, and shifting by that is
        // undefined.
        if (word == 0xFFFFFFFFu)
            continue;
        const int bit = std::countr_one(word);
        word |= 1u << bit;
        // With word 0 full and word 1 at binary 0111, bit is 3 and the result is 35.
        return 32 * i + bit;
    }
    return -1;
}

} // namespace engine
