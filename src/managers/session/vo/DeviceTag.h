#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <string>

namespace managers::vo {

// One known device model of the device table.
class DeviceTag : public rt::Object {
    RT_DECLARE_CLASS(DeviceTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.DeviceTag";

    int32_t m_Id = 0;
    // The model identifier as the platform reports it (the last word of the
    // operating-system text), or a part of it that covers a model family.
    std::string m_DeviceName;
    int32_t m_TotalMemoryMegabytes = 0;
};

} // namespace managers::vo
