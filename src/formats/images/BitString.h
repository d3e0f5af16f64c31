#pragma once

#include <cstdint>

namespace formats::images {

// A Huffman code or the magnitude bits of a value: `len` bits held in the
// low bits of `val`.
class BitString {
public:
    int32_t len = 0;
    int32_t val = 0;
};

} // namespace formats::images
