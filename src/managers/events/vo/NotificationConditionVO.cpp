/*
 * Registers the fields of a job condition by name; an instance left at its defaults has m_Op 0,
 * which is none of the codes 1 to 5.
 */
#include "managers/events/vo/NotificationConditionVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(NotificationConditionVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_LhsSource", &NotificationConditionVO::m_LhsSource);
    c.field("m_LhsProperty", &NotificationConditionVO::m_LhsProperty);
    c.field("m_RhsValue", &NotificationConditionVO::m_RhsValue);
    c.field("m_Op", &NotificationConditionVO::m_Op);
    c.field("m_ArrayOp", &NotificationConditionVO::m_ArrayOp);
    c.field("m_GroupIndex", &NotificationConditionVO::m_GroupIndex);
})

} // namespace managers::vo
