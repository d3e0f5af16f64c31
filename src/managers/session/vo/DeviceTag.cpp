#include "managers/session/vo/DeviceTag.h"

namespace managers::vo {

RT_DEFINE_CLASS(DeviceTag, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &DeviceTag::m_Id);
    c.field("m_DeviceName", &DeviceTag::m_DeviceName);
    c.field("m_TotalMemoryMegabytes", &DeviceTag::m_TotalMemoryMegabytes);
})

} // namespace managers::vo
