/*
 * Registers the skin record's id and stage list by name with the runtime.
 */
#include "engine/creatures/MonsterSkinTag.h"

#include "rt/lang/Vector.h"

namespace engine {

RT_DEFINE_CLASS(MonsterSkinTag, "com.vexmoor.engine", rt::Object, [](auto& c) {
    c.field("m_Id", &MonsterSkinTag::m_Id);
    c.field("m_Evos", &MonsterSkinTag::m_Evos);
})

} // namespace engine
