/*
 * Registers the position list and starts each formation with an empty typed list, so readers do
 * not meet null by default.
 */
#include "engine/defs/BattleFormationTag.h"

#include "rt/lang/Vector.h"

namespace engine {

RT_DEFINE_CLASS(BattleFormationTag, "com.vexmoor.engine", DefsTag,
                [](auto& c) { c.field("m_Positions", &BattleFormationTag::m_Positions); })

BattleFormationTag::BattleFormationTag() : m_Positions(rt::Vector<int32_t>::create()) {}

} // namespace engine
