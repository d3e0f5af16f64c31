/*
 * Creates the event's parameter list at construction, typed by StatVO's kAlias, and registers the
 * three fields by name.
 */
#include "managers/session/vo/StatEventVO.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

StatEventVO::StatEventVO() : stats(rt::VectorObject::create("com.vexmoor.managers.vo.StatVO")) {}

RT_DEFINE_CLASS(StatEventVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("id", &StatEventVO::id);
    c.field("name", &StatEventVO::name);
    c.field("stats", &StatEventVO::stats);
})

} // namespace managers::vo
