#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A fixed set of bits packed into 32-bit words that also hands out the lowest
// free bit as an identifier (the quad trees number their nodes with it).
class BitSet {
public:
    // The capacity is `maxIndex` rounded down to whole words, at least one word.
    explicit BitSet(int32_t maxIndex);

    // Bits outside 0 .. 32 × words − 1 throw rt::RangeError.
    bool getIndex(int32_t index) const;
    void setIndex(int32_t index, bool val = true);
    void reset();
    // The lowest clear bit, now set; −1 when the set is full.
    int32_t allocate();

    int32_t capacity() const { return m_WordLength * 32; }

private:
    void init(int32_t maxIndex);
    size_t wordOf(int32_t index) const;

    int32_t m_MaxIndex = 0;
    std::vector<uint32_t> m_Data;
    int32_t m_WordLength = 0;
};

} // namespace engine
