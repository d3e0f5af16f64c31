/*
 * Creates the alias list, without an element type, at construction and registers the value's three
 * fields by name.
 */
#include "managers/session/vo/StatOptionVO.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

StatOptionVO::StatOptionVO() : aliases(rt::VectorObject::create()) {}

RT_DEFINE_CLASS(StatOptionVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("name", &StatOptionVO::name);
    c.field("id", &StatOptionVO::id);
    c.field("aliases", &StatOptionVO::aliases);
})

} // namespace managers::vo
