#pragma once

#include "engine/defs/BattleTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace managers {

// The neutral defenders of challenge planets of one difficulty, rarity cap and
// spaceship upgrade; -1 in a field matches every planet in that respect.
// Restored from "AllianceManager.s_ChallengeBattles".
class ChallengeBattleTag : public engine::BattleTag {
    RT_DECLARE_CLASS(ChallengeBattleTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.challenge.ChallengeBattleTag";

    int32_t m_Difficulty = 0;
    int32_t m_RarityOrder = 0;
    int32_t m_SpaceshipUpgrade = 0;
};

} // namespace managers
