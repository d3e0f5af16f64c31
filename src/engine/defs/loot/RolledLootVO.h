#pragma once

#include "rt/lang/Num.h"

#include <cstdint>
#include <string>

namespace engine::vo {

// One rolled result: its kind, id and value (NaN until set).
struct RolledLootVO {
    std::string type;
    int32_t id = 0;
    double value = rt::num::kNaN;
};

} // namespace engine::vo
