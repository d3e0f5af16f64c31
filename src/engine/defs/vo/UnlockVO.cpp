/*
 * Registers one amount under two names; reading it as "value" drops the fraction, so 2.7 gives 2.
 */
#include "engine/defs/vo/UnlockVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(UnlockVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("type", &UnlockVO::type);
    c.field("svValue", &UnlockVO::svValue);
    c.accessorOf("svValue", "value", &UnlockVO::value, &UnlockVO::setValue);
})

} // namespace engine::vo
