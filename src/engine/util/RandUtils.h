#pragma once

#include <cstdint>

namespace engine {

// The Park–Miller minimal standard generator (MINSTD): the stateless step
// and the conversions between seeds and numbers in [0, 1). Replays and
// seeded maps depend on these exact values.
class RandUtils {
public:
    RandUtils() = delete;

    // The next seed: (seed × 16807) mod 2147483647. Seed 0 stays 0 for ever.
    static uint32_t random(uint32_t seed);
    static double toNumber(uint32_t seed);
    // A seed in 1 to 2147483646 from a number expected in [0, 1).
    static uint32_t getSeedFromNumber(double n);

private:
    static constexpr uint32_t kMod = 2147483647u;
    static constexpr uint32_t kMult = 16807u;
};

} // namespace engine
