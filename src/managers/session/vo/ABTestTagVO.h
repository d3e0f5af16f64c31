#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
}

namespace managers::vo {

// One A/B test: its time window, its share of new assignments and its groups.
class ABTestTagVO : public rt::Object {
    RT_DECLARE_CLASS(ABTestTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.ABTestTagVO";

    std::string name;
    // Imported tests have ids of 2 or more.
    int32_t id = 0;
    // The window, in server seconds.
    double startTimestamp = 0;
    double endTimestamp = 0;
    // The share of new assignments that go to this test, in percent.
    double percentOfPlayerBase = 0;
    // percentOfPlayerBase scaled so that the candidates of one draw take at most 100.
    double poolPercent = 0;
    bool firstTimePlayersOnly = false;
    // Vector.<ABTestGroupVO>; each entry carries at least the group id.
    std::shared_ptr<rt::VectorObject> groups;

    ABTestTagVO();
};

} // namespace managers::vo
