/*
 * Registers the condition class and its fields with the runtime, under names equal to the members'
 * own.
 */
#include "managers/events/vo/GameConditionVO.h"

#include "managers/events/vo/GameConditionStatusVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(GameConditionVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    // The names are plain strings beside the member pointers, so renaming a member leaves its
    // registered name as it was.
    c.field("m_Type", &GameConditionVO::m_Type);
    // Progress is registered next to the definition it belongs to; the pointer is null until a
    // status is assigned.
    c.field("m_Status", &GameConditionVO::m_Status);
    // Both counts start as NaN, which keeps an unset target apart from 0; NaN equals nothing,
    // itself included, so a test needs std::isnan.
    c.field("m_Count", &GameConditionVO::m_Count);
    c.field("m_CountTwo", &GameConditionVO::m_CountTwo);
    c.field("m_TileId", &GameConditionVO::m_TileId);
    c.field("m_TileGroupId", &GameConditionVO::m_TileGroupId);
    c.field("m_TutorialId", &GameConditionVO::m_TutorialId);
    c.field("m_SkillPointId", &GameConditionVO::m_SkillPointId);
    c.field("m_Level", &GameConditionVO::m_Level);
    c.field("m_GameVar", &GameConditionVO::m_GameVar);
    c.field("m_ComparisonFunction", &GameConditionVO::m_ComparisonFunction);
    c.field("m_CampaignPlanetId", &GameConditionVO::m_CampaignPlanetId);
    c.field("m_CampaignBattleId", &GameConditionVO::m_CampaignBattleId);
    c.field("m_ZeroSkillPointCollect", &GameConditionVO::m_ZeroSkillPointCollect);
    c.field("m_BeastConditionType", &GameConditionVO::m_BeastConditionType);
    c.field("m_BeastConditionTypeTwo", &GameConditionVO::m_BeastConditionTypeTwo);
    c.field("m_Overrider", &GameConditionVO::m_Overrider);
    c.field("m_SpecialOffer", &GameConditionVO::m_SpecialOffer);
})

GameConditionVO::GameConditionVO() = default;
GameConditionVO::~GameConditionVO() = default;

} // namespace managers::vo
