#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::vo {

// One stage of an ability: which effect and gameplay effect it plays.
class AbilityStageVO : public rt::Object {
    RT_DECLARE_CLASS(AbilityStageVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.AbilityStageVO";

    int32_t type = 0;
    // An EffectTag id.
    int32_t effectID = 0;
    // Index of a GameplayEffectVO.
    int32_t gameplayEffectIndex = 0;
    std::string msg;
};

} // namespace engine::vo
