/*
 * Registers a condition's progress fields by name and derives the count to report from them, the
 * target once complete and otherwise the bounded difference of the two counters.
 */
#include "managers/events/vo/GameConditionStatusVO.h"

#include <algorithm>

namespace managers::vo {

RT_DEFINE_CLASS(GameConditionStatusVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("complete", &GameConditionStatusVO::complete);
    c.field("startCount", &GameConditionStatusVO::startCount);
    c.field("curCount", &GameConditionStatusVO::curCount);
    c.field("reqCount", &GameConditionStatusVO::reqCount);
    c.field("costReady", &GameConditionStatusVO::costReady);
    c.field("percentComplete", &GameConditionStatusVO::percentComplete);
    c.field("lastChange", &GameConditionStatusVO::lastChange);
})

int32_t GameConditionStatusVO::getRealCount() const {
    // Wide arithmetic: counts come from saved records and data.
    const int64_t real = static_cast<int64_t>(curCount) - static_cast<int64_t>(startCount);
    // With curCount 3 and startCount 5 the difference is -2 and the result 0; 2147483647 and -1
    // would pass the int32 range and give 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(real, 0, std::numeric_limits<int32_t>::max()));
}

int32_t GameConditionStatusVO::getCount() const {
    return complete ? reqCount : getRealCount();
}

} // namespace managers::vo
