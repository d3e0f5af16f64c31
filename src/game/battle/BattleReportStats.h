#pragma once

#include <cstdint>

namespace game::battle {

// The bits of the end-of-battle tip report; the dialog shows the tip of each
// bit that is clear.
class BattleReportStats {
public:
    BattleReportStats() = delete;

    // An ordered attack's element was strong against its target.
    static constexpr uint32_t kExecuteStrongElementAttack = 1;
    // The player's strongest beast outlevelled the enemy's strongest.
    static constexpr uint32_t kHigherLevelBeasts = 2;
    // No further beast could have joined the party.
    static constexpr uint32_t kPartyEfficient = 4;
    // Every beast of the player started at least one attack.
    static constexpr uint32_t kBeastAssignedTarget = 8;
};

} // namespace game::battle
