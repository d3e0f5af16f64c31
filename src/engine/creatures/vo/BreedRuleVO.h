#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>

namespace managers::vo {

// A breed rule of the data file: two parent monsters and the children they
// may have. The rules are kept; no roll reads them.
class BreedRuleVO : public rt::Object {
    RT_DECLARE_CLASS(BreedRuleVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.BreedRuleVO";

    BreedRuleVO();

    int32_t id = 0;
    int32_t parentOne = 0;
    int32_t parentTwo = 0;
    bool ruleOverride = false;
    // Vector.<MonsterOutcomeVO>.
    rt::Value outcome;
};

} // namespace managers::vo
