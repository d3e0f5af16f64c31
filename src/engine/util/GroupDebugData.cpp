/*
 * Describes the record to the runtime's class registry, binding each field's name to its member.
 */
#include "engine/util/GroupDebugData.h"

namespace engine {

RT_DEFINE_CLASS(GroupDebugData, "com.vexmoor.engine", rt::Object, [](auto& c) {
    c.field("m_Name", &GroupDebugData::m_Name);
    c.field("m_GroupId", &GroupDebugData::m_GroupId);
})

} // namespace engine
