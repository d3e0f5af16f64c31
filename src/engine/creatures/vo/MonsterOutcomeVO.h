#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace managers::vo {

// One possible child of a breed rule: a monster id and its rarity.
class MonsterOutcomeVO : public rt::Object {
    RT_DECLARE_CLASS(MonsterOutcomeVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.MonsterOutcomeVO";

    int32_t id = 0;
    int32_t rarity = 0;
};

} // namespace managers::vo
