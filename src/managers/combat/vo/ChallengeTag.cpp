/*
 * Registers the challenge class on top of engine::BattleTag, with its own fields and two text
 * getters. The getters look their text up through LocalizationManager on each call and store
 * nothing.
 */
#include "managers/combat/vo/ChallengeTag.h"

#include "engine/app/LocalizationManager.h"

namespace managers::vo {

RT_DEFINE_CLASS(ChallengeTag, "com.vexmoor.managers.vo", engine::BattleTag, [](auto& c) {
    c.field("m_LocNameTag", &ChallengeTag::m_LocNameTag);
    c.field("m_LocDescTag", &ChallengeTag::m_LocDescTag);
    c.field("m_ChallengeActions", &ChallengeTag::m_ChallengeActions);
    c.field("m_Rewards", &ChallengeTag::m_Rewards);
    c.field("m_HardRewards", &ChallengeTag::m_HardRewards);
    c.field("m_HardSpawnInfo", &ChallengeTag::m_HardSpawnInfo);
    // These values are computed, so they go in as readers; there is no member behind them to fill.
    c.reader("getLocalizedName", &ChallengeTag::getLocalizedName);
    c.reader("getLocalizedDescription", &ChallengeTag::getLocalizedDescription);
})

std::string ChallengeTag::getLocalizedName() const {
    return LocalizationManager::msg(m_LocNameTag);
}

std::string ChallengeTag::getLocalizedDescription() const {
    return LocalizationManager::msg(m_LocDescTag);
}

} // namespace managers::vo
