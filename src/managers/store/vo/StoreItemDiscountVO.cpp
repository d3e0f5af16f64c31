/*
 * Registers StoreItemDiscountVO with the class registry, with its price list and condition list as
 * fields.
 */
#include "managers/store/vo/StoreItemDiscountVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(StoreItemDiscountVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Costs", &StoreItemDiscountVO::m_Costs);
    c.field("m_Conditions", &StoreItemDiscountVO::m_Conditions);
})

} // namespace managers::vo
