/*
 * Registers what a campaign battle adds to BattleTag and finds the file of its icon. The icon path
 * is offered by name next to the fields, but it is worked out from m_Portrait on each call and not
 * stored, so a changed portrait list shows at the next read.
 */
#include "engine/defs/CampaignBattleTag.h"

#include "engine/defs/TagListFields.h"
#include "engine/defs/vo/FilenameTagVO.h"

namespace engine {

// BattleTag is named as the parent here, which is why m_SpawnInfo and m_FormationId are not
// registered again.
RT_DEFINE_CLASS(CampaignBattleTag, "com.vexmoor.engine", BattleTag, [](auto& c) {
    c.field("m_BattleIndex", &CampaignBattleTag::m_BattleIndex);
    c.field("m_LocName", &CampaignBattleTag::m_LocName);
    c.field("m_NpcBattleGreeting", &CampaignBattleTag::m_NpcBattleGreeting);
    c.field("m_NpcBattleDefeated", &CampaignBattleTag::m_NpcBattleDefeated);
    c.field("m_NpcBattleVictory", &CampaignBattleTag::m_NpcBattleVictory);
    c.field("m_NpcName", &CampaignBattleTag::m_NpcName);
    c.field("m_Type", &CampaignBattleTag::m_Type);
    c.field("m_Portrait", &CampaignBattleTag::m_Portrait);
    c.field("m_BattleBackgroundId", &CampaignBattleTag::m_BattleBackgroundId);
    c.field("m_BattleBackground", &CampaignBattleTag::m_BattleBackground);
    c.field("m_IsBossBattle", &CampaignBattleTag::m_IsBossBattle);
    c.field("m_FuelCost", &CampaignBattleTag::m_FuelCost);
    c.field("m_Rewards", &CampaignBattleTag::m_Rewards);
    c.field("m_FirstStarReward", &CampaignBattleTag::m_FirstStarReward);
    c.field("m_SecondStarReward", &CampaignBattleTag::m_SecondStarReward);
    c.field("m_ThirdStarReward", &CampaignBattleTag::m_ThirdStarReward);
    c.field("m_RewardProbability", &CampaignBattleTag::m_RewardProbability);
    c.field("m_ChestFormation", &CampaignBattleTag::m_ChestFormation);
    c.field("m_RuneRewards", &CampaignBattleTag::m_RuneRewards);
    // An image bound to the battle shows its icon.
    c.reader("getIconPath", &CampaignBattleTag::getIconPath);
})

std::string CampaignBattleTag::getIconPath() const {
    const auto portraits =
        TagListFields::records<vo::FilenameTagVO>(m_Portrait, "m_Portrait", "CampaignBattleTag");
    // The emptiness test has to come first, since an empty list has no element 0. Only that first
    // record counts: if it is null, the path is empty even when a later portrait has a file.
    return !portraits.empty() && portraits[0] ? portraits[0]->getFilename() : std::string();
}

} // namespace engine
