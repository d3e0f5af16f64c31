#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace managers::vo {

// A named settings record of the campaign: the backgrounds of battles against players and of battles
// without their own.
class CampaignManagerSettingsVO : public rt::Object {
    RT_DECLARE_CLASS(CampaignManagerSettingsVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.CampaignManagerSettingsVO";

    int32_t m_Id = 0;
    std::string m_Name;
    int32_t m_PvpBackgroundId = 0;
    int32_t m_DefaultBackgroundId = 0;
};

} // namespace managers::vo
