/*
 * Converts angles and rounds sizes up to powers of two.
 */
#include "gpu2d/utils/MathUtil.h"

#include "rt/lang/Error.h"

#include <numbers>
#include <string>

namespace gpu2d::utils {

double deg2rad(double deg) {
    return deg / 180.0 * std::numbers::pi;
}

int32_t getNextPowerOfTwo(int32_t number) {
    if (number > 0 && (number & (number - 1)) == 0)
        return number;
    constexpr int32_t kLargest = int32_t(1) << 30;
    if (number > kLargest)
        throw rt::RangeError("getNextPowerOfTwo: " + std::to_string(number) + " is above 2^30");
    // Doubling from 1 turns 5 into 8 (1, 2, 4, 8); the check above keeps the shift from
    // overflowing.
    int32_t result = 1;
    while (result < number)
        result <<= 1;
    return result;
}

} // namespace gpu2d::utils
