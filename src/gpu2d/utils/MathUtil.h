#pragma once

#include <cstdint>

namespace gpu2d::utils {

// Degrees to radians, computed as deg / 180 * pi.
double deg2rad(double deg);

// The number itself when it is a positive power of two, else the smallest
// power of two above it (1 for zero and negative numbers). Inputs above 2^30
// have no 32-bit answer: they throw rt::RangeError rather than give a
// power of two smaller than the input.
int32_t getNextPowerOfTwo(int32_t number);

} // namespace gpu2d::utils
