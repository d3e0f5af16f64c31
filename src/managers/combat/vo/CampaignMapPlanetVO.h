#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace managers::vo {

// A planet's place on the campaign map, as older data carries it.
class CampaignMapPlanetVO : public rt::Object {
    RT_DECLARE_CLASS(CampaignMapPlanetVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.CampaignMapPlanetVO";

    int32_t m_X = 0;
    int32_t m_Y = 0;
};

} // namespace managers::vo
