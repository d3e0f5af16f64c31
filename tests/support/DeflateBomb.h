#pragma once

#include <cstdint>
#include <vector>

namespace vex::test {

// Raw DEFLATE bytes that inflate to about `inflatedBytes` zeros (rounded
// down to a whole number of 258-byte copies), at about 1:1000: one Huffman
// block where a copy of 258 bytes costs two bits. Made without compressing
// anything, so a test can hold a gigabyte bomb in a megabyte.
std::vector<uint8_t> deflateBomb(uint64_t inflatedBytes);

} // namespace vex::test
