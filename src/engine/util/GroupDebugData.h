#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace engine {

// The name of a tile group, for tools and logs (the tile catalogue's own record).
class GroupDebugData : public rt::Object {
    RT_DECLARE_CLASS(GroupDebugData)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.GroupDebugData";

    std::string m_Name;
    int32_t m_GroupId = 0;
};

} // namespace engine
