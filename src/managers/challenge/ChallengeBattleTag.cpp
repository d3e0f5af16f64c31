/*
 * Registers ChallengeBattleTag for reflection as a subclass of engine::BattleTag and binds its
 * fields to their data names.
 */
#include "managers/challenge/ChallengeBattleTag.h"

namespace managers {

RT_DEFINE_CLASS(ChallengeBattleTag, "com.vexmoor.game.challenge", engine::BattleTag, [](auto& c) {
    c.field("m_Difficulty", &ChallengeBattleTag::m_Difficulty);
    c.field("m_RarityOrder", &ChallengeBattleTag::m_RarityOrder);
    c.field("m_SpaceshipUpgrade", &ChallengeBattleTag::m_SpaceshipUpgrade);
})

} // namespace managers
