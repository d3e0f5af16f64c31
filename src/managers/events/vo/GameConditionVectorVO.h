#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

namespace managers::vo {

// One list of conditions as an element of a list of lists (the store's
// tiered conditions).
class GameConditionVectorVO : public rt::Object {
    RT_DECLARE_CLASS(GameConditionVectorVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.GameConditionVectorVO";

    GameConditionVectorVO();

    // Vector.<GameConditionVO>
    rt::Value m_Conditions;
};

} // namespace managers::vo
