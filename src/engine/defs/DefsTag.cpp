/*
 * Makes the four fields of the record base reachable by name through its registered class.
 */
#include "engine/defs/DefsTag.h"

namespace engine {

RT_DEFINE_CLASS(DefsTag, "com.vexmoor.engine", rt::Object, [](auto& c) {
    c.field("id", &DefsTag::id);
    c.field("name", &DefsTag::name);
    c.field("m_AbTestId", &DefsTag::m_AbTestId);
    c.field("m_AbTestGroupId", &DefsTag::m_AbTestGroupId);
})

} // namespace engine
