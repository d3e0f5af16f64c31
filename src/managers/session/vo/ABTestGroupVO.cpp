#include "managers/session/vo/ABTestGroupVO.h"

#include "rt/lang/Vector.h"

namespace managers::vo {

ABTestGroupVO::ABTestGroupVO()
    : actions(rt::VectorObject::create("com.vexmoor.managers.vo.ABTestActionVO")) {}

RT_DEFINE_CLASS(ABTestGroupVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("name", &ABTestGroupVO::name);
    c.field("id", &ABTestGroupVO::id);
    c.field("actions", &ABTestGroupVO::actions);
})

} // namespace managers::vo
