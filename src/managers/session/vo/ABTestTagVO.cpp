#include "managers/session/vo/ABTestTagVO.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

ABTestTagVO::ABTestTagVO() : groups(rt::VectorObject::create("com.vexmoor.managers.vo.ABTestGroupVO")) {}

RT_DEFINE_CLASS(ABTestTagVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("name", &ABTestTagVO::name);
    c.field("id", &ABTestTagVO::id);
    c.field("startTimestamp", &ABTestTagVO::startTimestamp);
    c.field("endTimestamp", &ABTestTagVO::endTimestamp);
    c.field("percentOfPlayerBase", &ABTestTagVO::percentOfPlayerBase);
    c.field("poolPercent", &ABTestTagVO::poolPercent);
    c.field("firstTimePlayersOnly", &ABTestTagVO::firstTimePlayersOnly);
    c.field("groups", &ABTestTagVO::groups);
})

} // namespace managers::vo
