/*
 * Registers MonsterModShape directly under rt::Object with two fields, m_Id and m_Positions.
 */
#include "engine/creatures/vo/MonsterModShape.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(MonsterModShape, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &MonsterModShape::m_Id);
    c.field("m_Positions", &MonsterModShape::m_Positions);
})

} // namespace managers::vo
