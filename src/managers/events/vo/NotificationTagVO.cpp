/*
 * Registers the fields of a local notification by name, with its conditions held as one shared
 * vector object whose element type the pointer does not show, so readers must convert each element
 * themselves.
 */
#include "managers/events/vo/NotificationTagVO.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(NotificationTagVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &NotificationTagVO::m_Id);
    c.field("m_TriggerType", &NotificationTagVO::m_TriggerType);
    c.field("m_AppointmentType", &NotificationTagVO::m_AppointmentType);
    c.field("m_Title", &NotificationTagVO::m_Title);
    c.field("m_Body", &NotificationTagVO::m_Body);
    c.field("m_TickerText", &NotificationTagVO::m_TickerText);
    c.field("m_Conditions", &NotificationTagVO::m_Conditions);
})

NotificationTagVO::NotificationTagVO() = default;
NotificationTagVO::~NotificationTagVO() = default;

} // namespace managers::vo
