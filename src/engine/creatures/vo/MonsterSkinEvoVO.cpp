/*
 * Registers the two filename lists of an evolution stage's art; both are null until they are
 * assigned.
 */
#include "engine/creatures/vo/MonsterSkinEvoVO.h"

#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(MonsterSkinEvoVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_Filenames", &MonsterSkinEvoVO::m_Filenames);
    c.field("m_HudFilenames", &MonsterSkinEvoVO::m_HudFilenames);
})

} // namespace engine::vo
