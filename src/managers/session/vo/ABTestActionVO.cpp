#include "managers/session/vo/ABTestActionVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(ABTestActionVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("type", &ABTestActionVO::type);
    c.field("value", &ABTestActionVO::value);
})

} // namespace managers::vo
