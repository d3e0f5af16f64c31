/*
 * Creates both lists at construction and registers the group's four fields by name.
 */
#include "managers/session/vo/StatOptionGroupVO.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

// Only options names an element type, which must stay equal to StatOptionVO's kAlias.
StatOptionGroupVO::StatOptionGroupVO()
    : aliases(rt::VectorObject::create()),
      options(rt::VectorObject::create("com.vexmoor.managers.vo.StatOptionVO")) {}

RT_DEFINE_CLASS(StatOptionGroupVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("name", &StatOptionGroupVO::name);
    c.field("id", &StatOptionGroupVO::id);
    c.field("aliases", &StatOptionGroupVO::aliases);
    c.field("options", &StatOptionGroupVO::options);
})

} // namespace managers::vo
