#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::vo {

// One upgrade of an ability at a level.
class AbilityUpgradeVO : public rt::Object {
    RT_DECLARE_CLASS(AbilityUpgradeVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.AbilityUpgradeVO";

    int32_t level = 0;
    std::string type;
    double val = rt::num::kNaN;
};

} // namespace engine::vo
