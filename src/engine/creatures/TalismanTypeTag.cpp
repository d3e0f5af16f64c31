/*
 * Registers TalismanTypeTag as a DefsTag subclass whose own registered field is m_LocName.
 */
#include "engine/creatures/TalismanTypeTag.h"

namespace engine {

RT_DEFINE_CLASS(TalismanTypeTag, "com.vexmoor.engine", DefsTag,
                [](auto& c) { c.field("m_LocName", &TalismanTypeTag::m_LocName); })

} // namespace engine
