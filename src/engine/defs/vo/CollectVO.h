#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace engine::vo {

// What collecting a tile yields: a collect type and an amount.
class CollectVO : public rt::Object {
    RT_DECLARE_CLASS(CollectVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.CollectVO";

    static constexpr const char* COLLECT_TYPE_NONE = "none";
    static constexpr const char* COLLECT_TYPE_CURRENCY = "currency";
    static constexpr const char* COLLECT_TYPE_CURRENCY2 = "currency2";
    static constexpr const char* COLLECT_TYPE_MINERALS = "minerals";
    static constexpr const char* COLLECT_TYPE_ITEM = "item";

    explicit CollectVO(std::string collectType = COLLECT_TYPE_NONE, double amount = 0)
        : type(std::move(collectType)), svValue(amount) {}

    // The amount as an int (truncated); older data names it "value".
    int32_t value() const { return rt::num::toInt32(svValue); }
    void setValue(int32_t amount) { svValue = amount; }

    // One of the collect types.
    std::string type = COLLECT_TYPE_NONE;
    double svValue = 0;
};

} // namespace engine::vo
