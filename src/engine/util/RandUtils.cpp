#include "engine/util/RandUtils.h"

#include "rt/lang/Num.h"

#include <cmath>

namespace engine {

uint32_t RandUtils::random(uint32_t seed) {
    // Exact in 64 bits, as it was in doubles: the product stays below 2^53.
    return static_cast<uint32_t>(uint64_t(seed) * kMult % kMod);
}

double RandUtils::toNumber(uint32_t seed) {
    return seed / 2147483647.0;
}

uint32_t RandUtils::getSeedFromNumber(double n) {
    const double scaled = std::fmod(std::ceil(n * 2147483647.0), 2147483647.0);
    const int32_t seed = rt::num::toInt32(scaled);
    if (seed == 0)
        return 1;
    return static_cast<uint32_t>(seed);
}

} // namespace engine
