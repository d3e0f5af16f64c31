/*
 * Registers CostVectorVO and its one field, m_Costs, with the class registry.
 */
#include "managers/store/vo/CostVectorVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(CostVectorVO, "com.vexmoor.managers.vo", rt::Object,
                [](auto& c) { c.field("m_Costs", &CostVectorVO::m_Costs); })

} // namespace managers::vo
