/*
 * Registers the settings class with its package, its base and its four fields, each under a string
 * equal to the member's name.
 */
#include "managers/combat/vo/CampaignManagerSettingsVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(CampaignManagerSettingsVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &CampaignManagerSettingsVO::m_Id);
    c.field("m_Name", &CampaignManagerSettingsVO::m_Name);
    c.field("m_PvpBackgroundId", &CampaignManagerSettingsVO::m_PvpBackgroundId);
    c.field("m_DefaultBackgroundId", &CampaignManagerSettingsVO::m_DefaultBackgroundId);
})

} // namespace managers::vo
