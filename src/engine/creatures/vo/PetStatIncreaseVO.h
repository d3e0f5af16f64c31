#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace engine::vo {

// An increase of one stat of a pet (0 attack, 1 defense, 2 speed, 3 health).
class PetStatIncreaseVO : public rt::Object {
    RT_DECLARE_CLASS(PetStatIncreaseVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.PetStatIncreaseVO";

    int32_t stat = 0;
    int32_t val = 0;
};

} // namespace engine::vo
