#pragma once

#include <cstdint>
#include <vector>

namespace game::tracked {

// What the player knows of one level: visits, the landing pad, and the
// level's people, beasts and regions it has met.
class LevelDataVO {
public:
    int32_t id = 0;
    bool hasCoords = false;
    bool hasVisitedWorld = false;
    bool hasSeenUnlock = false;
    int32_t visitFrequency = 0;
    int32_t levelSwapIndex = -1;
    bool hasFoundLandingPad = false;
    // Each record has lists of its own.
    std::vector<int32_t> npcTable;
    std::vector<int32_t> monsterTable;
    std::vector<int32_t> regionUnlocks;
    std::vector<int32_t> regionVisits;
};

} // namespace game::tracked
