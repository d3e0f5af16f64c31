/*
 * Registers the three fields by name; default values come from the member initialisers.
 */
#include "managers/session/vo/StatVO.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(StatVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("name", &StatVO::name);
    c.field("type", &StatVO::type);
    c.field("optionGroupID", &StatVO::optionGroupID);
})

} // namespace managers::vo
