/*
 * Registers the fields of a status action; m_Value starts as NaN, so an amount that was not set
 * differs from a real zero.
 */
#include "engine/creatures/vo/MonsterStatusActionVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(MonsterStatusActionVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_Type", &MonsterStatusActionVO::m_Type);
    c.field("m_PercentBased", &MonsterStatusActionVO::m_PercentBased);
    c.field("m_Value", &MonsterStatusActionVO::m_Value);
    c.field("m_OnTime", &MonsterStatusActionVO::m_OnTime);
    c.field("m_Stat", &MonsterStatusActionVO::m_Stat);
})

} // namespace engine::vo
