#pragma once

#include <cstdint>

namespace game::battle {

// What the end of a battle shows of it, taken once when the battle ends so
// that the dialogs after it need not keep the battle.
struct BattleOutcome {
    bool victory = false;
    // Bit 1 the battle won, bit 2 all of the enemy's lunar taken, bit 4 won
    // within the third-star time.
    uint32_t stars = 0;
    // The lunar taken from the enemy side and its share of what that side
    // held (0 to 1).
    int32_t lunarTaken = 0;
    double lunarShare = 0;
};

} // namespace game::battle
