#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace engine::vo {

// Something a building upgrade unlocks: a kind and an amount.
class UnlockVO : public rt::Object {
    RT_DECLARE_CLASS(UnlockVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.UnlockVO";

    // The amount as an int (truncated); older data names it "value".
    int32_t value() const { return rt::num::toInt32(svValue); }
    void setValue(int32_t amount) { svValue = amount; }

    std::string type;
    double svValue = 0;
};

} // namespace engine::vo
