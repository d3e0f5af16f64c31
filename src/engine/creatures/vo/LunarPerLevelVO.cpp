/*
 * Registers LunarPerLevelVO, a pair of integers that both start at 0.
 */
#include "engine/creatures/vo/LunarPerLevelVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(LunarPerLevelVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Level", &LunarPerLevelVO::m_Level);
    c.field("m_Lunar", &LunarPerLevelVO::m_Lunar);
})

} // namespace managers::vo
