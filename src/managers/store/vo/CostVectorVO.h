#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

namespace managers::vo {

// One price tier of a tile item: the price paid while the player owns the
// tier's number of those tiles.
class CostVectorVO : public rt::Object {
    RT_DECLARE_CLASS(CostVectorVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.CostVectorVO";

    // Vector.<CostVO> or null.
    rt::Value m_Costs = rt::Value::null();
};

} // namespace managers::vo
