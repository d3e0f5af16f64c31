#pragma once

#include <cstdint>

namespace utils::vo {

// One entry of a roll table: what it stands for, its chance in percent (0:
// derived from its rarity) and where its band starts once the table is built.
struct RollElemVO {
    RollElemVO(int32_t index, double rarity = 1, double chance = 0)
        : index(index), chance(chance), rarity(rarity) {}

    int32_t index;
    double chance;
    // An entry of rarity r (whole part, at least 1) is r times less likely
    // than one of rarity 1 among the entries whose chance is derived.
    double rarity;
    double numerator = 1;
    double denominator = 1;
    // Lower bound of the entry's band, 0 to 1.
    double chanceThresh = 0;
};

} // namespace utils::vo
