/*
 * Registers TalismanNameTag as a DefsTag subclass whose own registered field is m_LocName.
 */
#include "engine/creatures/TalismanNameTag.h"

namespace engine {

RT_DEFINE_CLASS(TalismanNameTag, "com.vexmoor.engine", DefsTag,
                [](auto& c) { c.field("m_LocName", &TalismanNameTag::m_LocName); })

} // namespace engine
