/*
 * Registers the action's name, id, type and game variable as fields that can be reached by name.
 */
#include "engine/defs/vo/CrmActionVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(CrmActionVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("name", &CrmActionVO::name);
    c.field("id", &CrmActionVO::id);
    c.field("type", &CrmActionVO::type);
    c.field("gameVar", &CrmActionVO::gameVar);
})

} // namespace managers::vo
