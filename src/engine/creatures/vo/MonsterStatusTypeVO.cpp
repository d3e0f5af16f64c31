/*
 * Registers a status family's id, tint and effect; the tint starts at 0, which is black, not
 * white.
 */
#include "engine/creatures/vo/MonsterStatusTypeVO.h"

#include "engine/defs/vo/FilenameTagVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(MonsterStatusTypeVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &MonsterStatusTypeVO::m_Id);
    c.field("m_Tint", &MonsterStatusTypeVO::m_Tint);
    c.field("m_Effect", &MonsterStatusTypeVO::m_Effect);
})

} // namespace engine::vo
