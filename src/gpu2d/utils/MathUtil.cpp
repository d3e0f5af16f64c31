#include "gpu2d/utils/MathUtil.h"

#include <numbers>

namespace gpu2d::utils {

double deg2rad(double deg) {
    return deg / 180.0 * std::numbers::pi;
}

int32_t getNextPowerOfTwo(int32_t number) {
    if (number > 0 && (number & (number - 1)) == 0)
        return number;
    int32_t result = 1;
    while (result < number && result < (int32_t(1) << 30))
        result <<= 1;
    return result;
}

} // namespace gpu2d::utils
