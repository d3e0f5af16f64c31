#pragma once

#include <cstdint>

namespace game::challenge {

// What the challenge HUD and the challenge map share: where the star field
// starts, kept by the HUD, and the planets each side holds, counted by the map.
struct ChallengeHudState {
    static inline double s_StarBgStartingMarker = 0;
    static inline int32_t s_MyAlliancePlanets = 0;
    static inline int32_t s_EnemyAlliancePlanets = 0;
};

} // namespace game::challenge
