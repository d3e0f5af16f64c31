#include "managers/assets/loader/SnoVO.h"

#include "rt/lang/Error.h"

#include <algorithm>
#include <string>

namespace managers::loader {

SnoVO::SnoVO(int32_t seed, int32_t numEncode, int32_t offset)
    : m_Seed(seed), m_NumEncode(numEncode), m_Offset(offset) {
    if (numEncode < 1)
        throw rt::ArgumentError("SnoVO: numEncode " + std::to_string(numEncode) + " must be at least 1");
    if (offset < 0)
        throw rt::ArgumentError("SnoVO: offset " + std::to_string(offset) + " must not be negative");
}

void scramble(std::span<uint8_t> bytes, const SnoVO& sno) {
    const auto key = static_cast<uint32_t>(sno.seed());
    // Byte i of a group meets bits 8i to 8i+7 of the key: the little-endian reading of the group.
    const uint8_t keyBytes[4] = {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8),
                                 static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 24)};
    const auto run = static_cast<size_t>(sno.numEncode());
    const auto gap = static_cast<size_t>(sno.offset());
    size_t position = 0;
    while (position < bytes.size()) {
        const size_t runLength = std::min(run, bytes.size() - position);
        uint8_t* runStart = bytes.data() + position;
        for (size_t index = 0; index < runLength; ++index)
            runStart[index] ^= keyBytes[index & 3];
        // Past the run and its gap, without overflowing near the end of the address space.
        const size_t left = bytes.size() - position - runLength;
        position += runLength + std::min(gap, left);
    }
}

} // namespace managers::loader
