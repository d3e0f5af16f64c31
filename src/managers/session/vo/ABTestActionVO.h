#pragma once

#include "rt/lang/ClassRegistry.h"

#include <string>

namespace managers::vo {

// One change that an A/B-test group makes to the game's content.
class ABTestActionVO : public rt::Object {
    RT_DECLARE_CLASS(ABTestActionVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.ABTestActionVO";

    // The kind of change (ABTestManager::ACTION_TYPE_STORE_PRICE_ADJUST).
    std::string type;
    // The amount of the change.
    double value = 0;
};

} // namespace managers::vo
