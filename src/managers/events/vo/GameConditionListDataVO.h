#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>

namespace managers::vo {

// The stored progress of one condition.
class GameConditionDataVO : public rt::Object {
    RT_DECLARE_CLASS(GameConditionDataVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.GameConditionDataVO";

    int32_t status = 0;
    int32_t startCount = 0;
};

// The stored progress of one owner's conditions, named by a manager number
// and an id (the player's conditionTable holds them).
class GameConditionListDataVO : public rt::Object {
    RT_DECLARE_CLASS(GameConditionListDataVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.GameConditionListDataVO";

    GameConditionListDataVO();

    int32_t manager = 0;
    int32_t id = 0;
    // Vector.<GameConditionDataVO>, created empty.
    rt::Value conditions;
};

} // namespace managers::vo
