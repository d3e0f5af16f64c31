/*
 * Registers the class under its DefsTag base, naming just the three fields it adds itself.
 */
#include "managers/combat/vo/TournamentTag.h"

namespace managers::vo {

RT_DEFINE_CLASS(TournamentTag, "com.vexmoor.managers.vo", engine::DefsTag, [](auto& c) {
    c.field("m_NameTag", &TournamentTag::m_NameTag);
    c.field("m_Rarity", &TournamentTag::m_Rarity);
    c.field("m_ChallengeList", &TournamentTag::m_ChallengeList);
})

} // namespace managers::vo
