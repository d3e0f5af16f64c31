#pragma once

#include <cstdint>
#include <span>

namespace managers::loader {

// The three parameters of the scrambling of ".sno" files (the data file, its
// server patch and the level files).
class SnoVO {
public:
    // Throws rt::ArgumentError for a numEncode below 1 or a negative offset:
    // the scrambling would never move past its first run.
    SnoVO(int32_t seed, int32_t numEncode, int32_t offset);

    // The key word XORed into the data.
    int32_t seed() const { return m_Seed; }
    // The length in bytes of each scrambled run.
    int32_t numEncode() const { return m_NumEncode; }
    // The length in bytes of the plain gap after each run.
    int32_t offset() const { return m_Offset; }

private:
    int32_t m_Seed = 0;
    int32_t m_NumEncode = 1;
    int32_t m_Offset = 0;
};

// Scrambles or unscrambles the bytes in place (the operation is its own
// inverse): scrambled runs of numEncode bytes and plain gaps of offset bytes
// alternate, starting with a run. Each group of four bytes of a run, read as a
// little-endian word, is XORed with the seed; the last group of a run may be
// shorter and then uses the seed's low-order bytes.
void scramble(std::span<uint8_t> bytes, const SnoVO& sno);

} // namespace managers::loader
