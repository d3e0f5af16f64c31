#pragma once

#include <cstdint>

namespace managers::vo {

// The summary of a player's party that dynamic spawns refer to.
struct SpawnAverageValuesVO {
    int32_t m_AverageRarityId = 0;
    int32_t m_AverageElementId = 0;
    // The party position of the next pet a "random" rule takes; advances
    // once per such rule.
    int32_t m_InitialRandom = 0;
};

} // namespace managers::vo
