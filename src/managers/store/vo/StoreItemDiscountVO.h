#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

namespace managers::vo {

// A conditional price of a store item: its costs replace the base price
// while its conditions are complete.
class StoreItemDiscountVO : public rt::Object {
    RT_DECLARE_CLASS(StoreItemDiscountVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.StoreItemDiscountVO";

    // Vector.<CostVO> or null.
    rt::Value m_Costs = rt::Value::null();
    // Vector.<GameConditionVO> or null.
    rt::Value m_Conditions = rt::Value::null();
};

} // namespace managers::vo
