/*
 * Registers the class and its two coordinates under a package that lacks the vo part of the
 * namespace, as kAlias does.
 */
#include "managers/combat/vo/CampaignMapPlanetVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(CampaignMapPlanetVO, "com.vexmoor.managers", rt::Object, [](auto& c) {
    c.field("m_X", &CampaignMapPlanetVO::m_X);
    c.field("m_Y", &CampaignMapPlanetVO::m_Y);
})

} // namespace managers::vo
