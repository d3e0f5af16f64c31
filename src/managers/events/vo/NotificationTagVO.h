#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
}

namespace managers::vo {

// One local notification of the data file: its kind, the localisation tags
// of its three texts and, for a building job's notification, the job type
// and the conditions (of NotificationConditionVO, may be null) a job must
// meet.
class NotificationTagVO : public rt::Object {
    RT_DECLARE_CLASS(NotificationTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.NotificationTagVO";

    // ---- m_TriggerType ----
    static constexpr uint32_t kTypeBuildingAppointment = 0;
    static constexpr uint32_t kTypeFuelFull = 1;
    static constexpr uint32_t kTypeShieldEndingSoon = 2;
    static constexpr uint32_t kTypeShieldEnded = 3;
    static constexpr uint32_t kTypeLoginLapse = 4;
    static constexpr uint32_t kTypeTournamentStart = 5;

    NotificationTagVO();
    ~NotificationTagVO() override;

    int32_t m_Id = 0;
    uint32_t m_TriggerType = 0;
    uint32_t m_AppointmentType = 0;
    std::string m_Title;
    std::string m_Body;
    std::string m_TickerText;
    std::shared_ptr<rt::VectorObject> m_Conditions;
};

} // namespace managers::vo
