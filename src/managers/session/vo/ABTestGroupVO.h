#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
}

namespace managers::vo {

// One group of an A/B test. The groups listed in a test carry at least their
// id; the data table's list of all groups adds the name and the actions.
class ABTestGroupVO : public rt::Object {
    RT_DECLARE_CLASS(ABTestGroupVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.ABTestGroupVO";

    std::string name;
    int32_t id = 0;
    // Vector.<ABTestActionVO>: what the group changes.
    std::shared_ptr<rt::VectorObject> actions;

    ABTestGroupVO();
};

} // namespace managers::vo
