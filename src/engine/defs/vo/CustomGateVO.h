#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace engine::vo {

// A gate of a level that opens once its conditions hold and its costs are paid.
class CustomGateVO : public rt::Object {
    RT_DECLARE_CLASS(CustomGateVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.CustomGateVO";

    CustomGateVO();

    std::string nameTag;
    std::string descTag;
    // Vector.<CostVO>.
    rt::Value costs;
    // Vector.<GameConditionVO>, read by the event system only.
    rt::Value conditions;
};

} // namespace engine::vo
