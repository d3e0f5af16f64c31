/*
 * Registers the class and its fields by name, each bound to its member pointer.
 */
#include "engine/app/LocTokenVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(LocTokenVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("token", &LocTokenVO::token);
    c.field("startPos", &LocTokenVO::startPos);
    c.field("endPos", &LocTokenVO::endPos);
})

} // namespace managers::vo
